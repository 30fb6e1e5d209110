/*
 * Runs KelvaroMain with the default camera runtime; its result becomes the exit code.
 */
#include "KelvaroProgram.h"

int main(int argc, char* argv[])
{
    return KelvaroMain(argc, argv);
}
