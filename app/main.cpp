// Process entry: with options the program runs as a command without a window (velmora --extract);
// otherwise the one application object, the resources made known to the window system, then the
// class library runs the application.
#include "app/CExtractCommand.h"
#include "app/CMainApp.h"
#include "res/ProgramResources.h"

// Defined beside main() so that linking the program always brings the application object along.
CMainApp theApp;

int main(int argc, char** argv) {
  if (IsCommandLine(argc, argv)) {
    theApp.SetUpFromCommandLine(argc, argv);
    CExtractCommand command;
    theApp.m_pCommand = &command;
    int nExit = command.Run(argc, argv);
    theApp.m_pCommand = nullptr;
    return nExit;
  }
  RegisterProgramResources();
  return AfxWinMain(argc, argv);
}
