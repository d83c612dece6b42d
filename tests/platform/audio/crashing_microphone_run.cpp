// A run of the app's virtual microphone that dies without turning it off, as a crash would:
// turns it on against the server named by the first argument, loops the input named by the
// second into it, then kills itself. Exit status 1 when it could not get that far.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/audio/virtual_microphone.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  auto* microphone = new vz::VirtualMicrophone("VoskoZarn Soundboard", argv[1]);
  std::string error;
  if (!microphone->TurnOn(error) || !microphone->MixInput(argv[2], 1.0f, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  ::kill(::getpid(), SIGKILL);
  return 1;
}
