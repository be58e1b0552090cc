// The editor's entry point: AppMain::run (one Qt application, one event loop, one main window).
#include "AppMain.h"

int main(int argc, char *argv[])
{
    return AppMain::run(argc, argv);
}
