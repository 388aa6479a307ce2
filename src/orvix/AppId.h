// The apps of the launcher.
#pragma once

namespace orvix {

enum class AppId { CHARTS = 0, AIRPORTS, ROUTES, MAPS, PLANE_MANUAL, NOTES, PROVIDERS, ABOUT };

} // namespace orvix
