// Ardune's send to Maya, shown the two ways it goes: with Maya (a stand-in)
// running and showing the receiver of its start-up script, the receiver is
// clicked; with Maya stopped, Maya is started with its script.
#pragma once

#include <string>

// "--send-maya --maya <path of the stand-in Maya that "PATH" names>": one
// line per send; exit code 0 when both went as they should.
int sendToMayaTwice(int argc, char** argv);

// The value of "key=" in a stand-in's launch record ("" when missing).
std::string valueIn(const std::string& record, const std::string& key);
// A whole file once it can be opened, waiting up to timeoutMs ("" then).
std::string readWhole(const std::string& path, int timeoutMs);
