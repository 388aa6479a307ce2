/*
 * Gathers drawing operators as text for each page and joins them into a whole document when str or
 * bytes is called. Page has to be called before any drawing, which goes to the last page in the
 * list. Box and text turn distances from the top into PDF's upward axis as they write.
 */
#include "libimg/support/PdfBuilder.h"

#include "platform/Platform.h"

namespace test {

using platform::formatString;

namespace {

// Objects are numbered from 1, and the first is the catalogue.
std::string assemble(const std::vector<std::string>& objects) {
    std::string file = "%PDF-1.4\n";
    // Entry 0 is the head of the free list, hence one entry more than there are objects.
    std::string table = formatString("xref\n0 %zu\n0000000000 65535 f \n", objects.size() + 1);
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is added, so it points at its start. An entry must
        // be exactly 20 bytes, which is why a space precedes the line break.
        table += formatString("%010zu 00000 n \n", file.size());
        file += formatString("%zu 0 obj\n", i + 1) + objects[i] + "\nendobj\n";
    }
    return file + table +
           formatString("trailer\n<< /Size %zu /Root 1 0 R >>\nstartxref\n%zu\n%%%%EOF\n", objects.size() + 1,
                        file.size());
}

double channel(uint32_t color, int shift) {
    return ((color >> shift) & 0xFF) / 255.0;
}

} // namespace

PdfBuilder& PdfBuilder::page(double width, double height) {
    pages.push_back({width, height, ""});
    return *this;
}

PdfBuilder& PdfBuilder::box(double x, double y, double width, double height, uint32_t color) {
    Page& page = pages.back();
    // PDF wants the lower edge: on a page 100 high, a box at y 10 with height 20 is written at 70.
    page.content += formatString("%f %f %f rg %f %f %f %f re f\n", channel(color, 16), channel(color, 8),
                                 channel(color, 0), x, page.height - y - height, width, height);
    return *this;
}

PdfBuilder& PdfBuilder::text(double x, double baseline, double size, const std::string& line) {
    Page& page = pages.back();
    page.content += formatString("0 g BT /F1 %f Tf %f %f Td <", size, x, page.height - baseline);
    // Hex digits spare escaping brackets and backslashes. The unsigned type keeps bytes from 0x80
    // up at two digits.
    for (unsigned char c : line) {
        page.content += formatString("%02X", c);
    }
    page.content += "> Tj ET\n";
    return *this;
}

PdfBuilder& PdfBuilder::strokes(int count) {
    Page& page = pages.back();
    page.content += "0.5 w 0 0 1 RG\n";
    const int width = static_cast<int>(page.width);
    const int height = static_cast<int>(page.height);
    for (int i = 0; i < count; ++i) {
        // The page must measure at least 1 each way, as a remainder by zero is undefined. Each
        // line runs through the middle of the page.
        const int x = i * 37 % width;
        const int y = i * 91 % height;
        page.content += formatString("%d %d m %d %d l S\n", x, y, width - x, height - y);
    }
    return *this;
}

std::string PdfBuilder::str() const {
    // The order matters, as objects refer to each other by number: 1 catalogue, 2 page tree, 3
    // font.
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", "",
                                     "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string kids;
    for (const Page& page : pages) {
        // Each page takes two numbers, itself and its content: 4 and 5, then 6 and 7.
        const size_t number = objects.size() + 1;
        kids += formatString("%zu 0 R ", number);
        objects.push_back(formatString("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %f %f] /Contents %zu 0 R "
                                       "/Resources << /Font << /F1 3 0 R >> >> >>",
                                       page.width, page.height, number + 1));
        objects.push_back(formatString("<< /Length %zu >>\nstream\n", page.content.size()) + page.content +
                          "\nendstream");
    }
    // The slot kept empty above is filled now that the page numbers are known.
    objects[1] = formatString("<< /Type /Pages /Count %zu /Kids [", pages.size()) + kids + "] >>";
    return assemble(objects);
}

std::vector<uint8_t> PdfBuilder::bytes() const {
    const std::string file = str();
    return {file.begin(), file.end()};
}

} // namespace test
