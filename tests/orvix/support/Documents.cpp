/*
 * Builds small PDF files with a coloured box on each page and finds such a box on the screen.
 */
#include "orvix/support/Documents.h"

#include "gui/support/Pixels.h"
#include "libimg/support/PdfBuilder.h"
#include "support/Process.h"

namespace test {

std::string documentWithPages(std::initializer_list<uint32_t> pageColors) {
    PdfBuilder pdf;
    for (uint32_t color : pageColors) {
        pdf.page(400, 300).box(140, 130, 120, 40, color).text(20, 40, 20, "ILS RWY 07");
    }
    return pdf.str();
}

Area waitForBox(GuiHarness& gui, uint32_t color) {
    Area area;
    // Keeps the area of the last look, so its width isn't positive after a timeout.
    EXPECT_TRUE(eventually([&] { return (area = boundsOf(gui.frame(), color)).width > 0; }));
    return area;
}

} // namespace test
