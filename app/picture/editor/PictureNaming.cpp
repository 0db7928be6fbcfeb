/*
 * Turns a typed name and the chosen file's path into the name a picture gets on the handset, then
 * finds the list row for it. The edited and full names both rest on pictureExtension, so they
 * agree on what counts as a JPEG or a BMP. Nothing here keeps state between calls: askName settles
 * a name first, tests its handset path next, and only then asks for a row.
 */
#include "picture/editor/PictureNaming.h"

namespace corvane {

// Only "/" separates components, so a name without one comes back whole and a path ending in "/"
// gives an empty name.
QString pictureFileName(const QString& path) { return path.section(QLatin1Char('/'), -1); }

QString pictureExtension(const QString& pathOrName) {
    const QString name = pictureFileName(pathOrName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    // The extension starts after the last dot: "a.b.JPEG" gives "jpg", while "name." gives an
    // empty one.
    const QString ext = name.mid(dot + 1).toLower();
    return ext == QLatin1String("jpeg") || ext == QLatin1String("jpe") ? QStringLiteral("jpg") : ext;
}

bool isGifPicture(const QString& path) { return pictureExtension(path) == QLatin1String("gif"); }

namespace {

QString withoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool isSentKind(const QString& ext) { return ext == QLatin1String("jpg") || ext == QLatin1String("bmp"); }

// Extensions of picture formats other than the two the editor sends.
bool isOtherPictureExtension(const QString& ext) {
    static const QStringList others{QStringLiteral("png"), QStringLiteral("gif"),  QStringLiteral("tif"),
                                    QStringLiteral("tiff"), QStringLiteral("webp"), QStringLiteral("ico"),
                                    QStringLiteral("xpm"), QStringLiteral("ppm"),  QStringLiteral("pgm"),
                                    QStringLiteral("pbm"), QStringLiteral("svg")};
    return others.contains(ext);
}

}  // namespace

EditedName editedPictureName(const QString& typed, const QString& sourcePath) {
    const QString sourceKey = pictureExtension(sourcePath) == QLatin1String("bmp") ? QStringLiteral("bmp")
                                                                                   : QStringLiteral("jpg");
    const QString own = pictureExtension(typed);
    if (isSentKind(own)) return EditedName{typed, own};
    // Only a known picture extension is cut off. For a JPEG source "cat.png" becomes "cat.jpg",
    // but "my.trip" becomes "my.trip.jpg", because "trip" is taken as part of the name.
    const QString stem = isOtherPictureExtension(own) ? withoutExtension(typed) : typed;
    return EditedName{stem + QLatin1Char('.') + sourceKey, sourceKey};
}

bool fullPictureConverted(const QString& sourcePath) { return !isSentKind(pictureExtension(sourcePath)); }

QString fullPictureName(const QString& typed, const QString& sourcePath) {
    const QString kind = fullPictureConverted(sourcePath) ? QStringLiteral("jpg") : pictureExtension(sourcePath);
    const QString named = editedPictureName(typed, sourcePath).name;
    // Extensions are compared in normalized form, so "x.jpeg" stays as typed for a JPEG source,
    // while "x.bmp" becomes "x.jpg".
    if (pictureExtension(named) == kind) return named;
    return withoutExtension(named) + QLatin1Char('.') + kind;
}

QString gifPictureName(const QString& typed, const QString& sourcePath) {
    if (typed.isEmpty()) return pictureFileName(sourcePath);
    return typed.endsWith(QLatin1String(".gif")) ? typed : typed + QStringLiteral(".gif");
}

QString handsetPicturePath(const QString& handsetRoot, const QString& name) {
    return handsetRoot + QStringLiteral("picture/") + name;
}

// The limit counts UTF-8 bytes, not characters: a common Chinese character takes three, and
// "picture/" already uses eight.
bool handsetPathFits(const QString& path) { return path.toUtf8().size() <= kMaxHandsetPathBytes; }

RowChoice choosePictureRow(const std::vector<PictureRowInfo>& rows, const QString& name, bool gifRoad) {
    // The whole list is searched for the name before a free row is considered; otherwise an
    // earlier free row could hide the match and skip the overwrite question.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return RowChoice{static_cast<int>(i) + 1, true};
    auto slotNamed = [&rows](size_t row) {
        const QString slotName = QStringLiteral("Pic%1.jpg").arg(row);
        for (const PictureRowInfo& r : rows)
            if (r.name == slotName) return true;
        return false;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].used) continue;
        // Index i is row i + 1: with row 2 unused but some row named "Pic2.jpg", the edited and
        // full roads pass over row 2.
        if (gifRoad || !slotNamed(i + 1)) return RowChoice{static_cast<int>(i) + 1, false};
    }
    // Row 0 tells sendPicture to append.
    return RowChoice{};
}

}  // namespace corvane
