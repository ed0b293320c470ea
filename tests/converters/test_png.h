#pragma once

#include <string>

// A PNG file of one colour (8-bit RGB, 0xRRGGBB), written with zlib for tests.
std::string solidPng(int width, int height, unsigned colour);
