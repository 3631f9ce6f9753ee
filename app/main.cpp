/*
 * Hands the command line to CGui::runPrg and returns its result as exit code.
 */
#include "Gui.h"

int main(int argc, char* argv[])
{
    return CGui::runPrg(argc, argv);
}
