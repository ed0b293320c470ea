// A program that uses the installed Inkwright26 package: draws a page and saves it.
#include <inkwright26/inkwright26.h>
#include <keelson/keelson.h>

#include <exception>
#include <iostream>

// Takes the output path as its only argument. A wrong argument count exits with 2, and any
// std::exception exits with 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: consumer OUTPUT.pdf\n";
        return 2;
    }
    try {
        Keelson::ByteBuffer number;
        number.append(841.89f);
        // The expected text starts with a blank and shows the float's stored value, not the
        // literal 841.89.
        if (number.toString() != " 841.89001") {
            std::cerr << "unexpected number text \"" << number.toString() << "\"\n";
            return 1;
        }
        Keelson::PDFDocument document;
        Keelson::PDFPage* page = document.createPage(Keelson::Rectangle(0, 0, 200, 200));
        // Page 1 gets one diagonal line, 3 units wide, from (20,20) to (180,180). outputContents
        // writes it before the document is saved.
        Keelson::PDFContents contents(&document, 1, page->getRectangle());
        contents.setLineWidth(3);
        contents.moveTo(20, 20);
        contents.lineTo(180, 180);
        contents.stroke();
        contents.outputContents();
        document.save(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "consumer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
