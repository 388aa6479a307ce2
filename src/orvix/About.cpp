#include "orvix/About.h"

namespace orvix {
namespace {

constexpr char ABOUT_TEXT[] = //
    "Orvix " ORVIX_VERSION ", copyright 2026 by the Orvix developers\n"
    "For the licence terms see LICENSES.txt, delivered with the program\n"
    "\n"
    "Uses the mupdf library, copyright 2004-2022 by Artifex Software, Inc.\n"
    "Uses the jbig2dec library, copyright 2001-2020 by Artifex Software, Inc.\n"
    "Uses the MuJS library, copyright 2013-2017 by Artifex Software, Inc.\n"
    "Uses the HarfBuzz library, copyright 2005-2023 by Behdad Esfahbod and others\n"
    "Uses the libjpeg-turbo library, copyright 1991-2022 by T. G. Lane and others\n"
    "Uses the OpenJPEG library, copyright 2002-2011 by the UCL, Belgium, and others\n"
    "Uses the Gumbo library, copyright 2010-2014 by Google Inc.\n"
    "Uses the zlib library, copyright 1995-2013 by Jean-loup Gailly and Mark Adler\n"
    "Uses the FreeType library, copyright 1996-2022 by The FreeType Project\n"
    "Uses the GLFW library, copyright 2002-2019 by M. Geelnard and C. Löwy\n"
    "Uses the giflib library, copyright 1989-1997 by Gershon Elber and Eric S. Raymond\n"
    "Uses the libglvnd OpenGL library, copyright 2007-2017 by NVIDIA and others\n"
    "Uses the libpng library, copyright 1995-2022 by The PNG Reference Library Authors\n"
    "Uses the libtiff library, copyright 1988-1997 by Sam Leffler and SGI\n"
    "Uses the libgeotiff library, copyright 1995-2008 by N. Ritter and F. Warmerdam\n"
    "Uses the PROJ library, copyright 2000-2022 by F. Warmerdam, E. Rouault and others\n"
    "Uses the curl transfer library, copyright 1997-2022 by Daniel Stenberg, et al.\n"
    "Uses the OpenSSL library, copyright 1995-2020 by The OpenSSL Project Authors\n"
    "Uses the Mbed TLS library, copyright by The Mbed TLS Contributors\n"
    "Uses the nlohmann JSON library, copyright 2013-2022 by Niels Lohmann\n"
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
