/*
 * Passes the arguments after the program name, with the standard streams, to cliMain.
 */
#include "CliRun.h"

#include <iostream>

int main(int argc, char** argv)
{
    return gridora::cli::cliMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
