/*
 * Keeps the menu captions in one fixed table and finds them by a plain search on the control name,
 * giving back pointers to literals that stay valid for the whole run.
 */
#include "shell/MenuCaptions.h"

#include <cstring>

namespace corvane {

// The count is part of the type: an extra row does not compile, and a missing one leaves null
// pointers for strcmp to read, so change the number together with the rows.
const std::array<MenuCaption, 19>& menuCaptions() {
    static const std::array<MenuCaption, 19> table{{
        {"mnuFile", "文件", "File"},
        {"mnuFoutlook", "手机从outlook同步", "Handset sync from outlook"},
        {"mnuToutlook", "outlook从手机同步", "Outlook sync from handset"},
        {"mnuModem", "拨号上网", "Dial-up networking"},
        {"mnuBakup", "备份信息", "Backup info"},
        {"mnuRestore", "恢复信息", "Restore info"},
        {"mnuLink", "连接手机", "Connect handset"},
        {"mnuExit", "退出", "Exit"},
        {"mnuView", "视图", "View"},
        {"mnuwallpaper", "墙纸", "Picture"},
        {"mnumidi", "铃声", "Ring"},
        {"mnuphonebook", "电话本", "Contact"},
        {"mnusms", "短信", "SMS"},
        {"mnuphoto", "照片", "Photo"},
        {"mnugame", "Java", "Java"},
        {"mnuHelp", "帮助", "Help"},
        {"mnuabout", "关于", "About"},
        {"mnuBook", "使用说明", "Use instruction"},
        {"pmnusendSMS", "发送短信", "Send SMS"},
    }};
    return table;
}

// Names are compared with case, and any language but 1 gives Chinese.
const char* menuCaption(const char* control, int language) {
    for (const MenuCaption& caption : menuCaptions()) {
        if (std::strcmp(caption.control, control) == 0)
            return language == 1 ? caption.english : caption.chinese;
    }
    return "";
}

}  // namespace corvane
