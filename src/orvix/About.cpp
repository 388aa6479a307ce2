#include "orvix/About.h"

namespace orvix {
namespace {

constexpr char ABOUT_TEXT[] = //
    "Orvix " ORVIX_VERSION ", copyright 2026 by the Orvix developers\n"
    "For the licence terms see LICENSES.txt, delivered with the program\n"
    "\n"
    "Uses the mupdf library, copyright 2006-2022 by Artifex Software, Inc.\n"
    "Uses the GLFW library, copyright 2002-2019 by M. Geelnard and C. Löwy\n"
    "Uses the nlohmann JSON library, copyright 2013-2022 by Niels Lohmann\n"
    "Uses the FreeType library, copyright 1996-2022 by The FreeType Project\n"
    "Uses the fonts Roboto by Google, Font Awesome by Dave Gandy,\n"
    "    DejaVu by Bitstream and the DejaVu team, and ProggyClean by Tristan Grimmer\n"
    "Uses the public domain stb libraries by Sean Barrett\n"
    "\n"
    "Icon if_applications-internet_118835 copyright by the Orvix developers\n"
    "Icon if_Airport_22906 copyright by the Orvix developers\n"
    "Icon if_Help_1493288 copyright by the Orvix developers\n"
    "Icon if_ilustracoes_04-11_1519786 copyright by the Orvix developers\n"
    "Icon if_xmag_3617 copyright by the Orvix developers\n"
    "Icons if_starthere_18227 and if_txt2_3783 copyright by the Orvix developers\n";

} // namespace

About::About(AppFunctions* api)
    : App(api), window(createMainWindow("About Orvix")), label(std::make_shared<Label>(window, ABOUT_TEXT)) {}

} // namespace orvix
