#include "app/ProgramWindows.h"

int main(int argc, char* argv[])
{
    return kelvora::RunProgram(argc, argv);
}
