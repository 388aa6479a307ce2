// The menu and the named commands through which a host drives the tablet.
#pragma once

namespace orvix {

class Environment;
class Orvix;

// The handlers refer to the tablet until the host's menu and commands are destroyed.
void registerHostCommands(Environment& host, Orvix& tablet);

} // namespace orvix
