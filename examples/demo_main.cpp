/*
 * Command-line entry: takes exactly one output path and writes the demonstration there with the
 * default Japanese font; it returns 2 on wrong usage and 1 when writing throws.
 */
#include "DemoPage.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: inkwright26-demo OUTPUT.pdf\n"
                     "Draws a demonstration page with Inkwright26 and saves it as OUTPUT.pdf.\n";
        return 2;
    }
    try {
        demo::writeDemonstration(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "inkwright26-demo: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
