#include "platform/CrashHandler.h"

namespace crash {

void registerHandler(int (*)()) {}
void unregisterHandler() {}
void registerThread() {}
void unregisterThread() {}

} // namespace crash
