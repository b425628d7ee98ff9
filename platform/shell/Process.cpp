/*
 * Splits a command line into arguments and starts a detached child through ChildProcess.
 */
#include "platform/shell/Process.h"

#include "platform/shell/ChildProcess.h"

namespace shell {

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> args;
  std::string current;
  bool inQuotes = false;
  bool haveArg = false;
  for (char c : commandLine) {
    // Quotes toggle quoting and mark an argument as present, so `a "b c" ""` gives "a", "b c" and
    // "". There are no escapes, so a quote character can never be part of an argument.
    if (c == '"') {
      inQuotes = !inQuotes;
      haveArg = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (haveArg) args.push_back(current);
      current.clear();
      haveArg = false;
    } else {
      current += c;
      haveArg = true;
    }
  }
  if (haveArg) args.push_back(current);
  return args;
}

// Success means only that ChildProcess::Spawn returned a child.
bool SpawnDetached(const std::vector<std::string>& argv) { return ChildProcess::Spawn(argv) != nullptr; }

}  // namespace shell
