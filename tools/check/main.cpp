/*
 * Passes the command-line arguments, without the program name, to the checker and exits with its
 * result.
 */
#include "tools/check/ContentChecker.h"

#include <iostream>

int main(int argc, char** argv) {
    return ContentChecker::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
