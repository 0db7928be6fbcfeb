// Placeholder bodies until the dispatcher lands.
#include "connection/Dispatcher.h"

namespace corvane {

void Text1_Change(const QString&) {}
void procConnect() {}
bool watchdogTick() { return false; }

}  // namespace corvane
