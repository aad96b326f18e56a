// Driving the stand-in 3ds Max (hosts/max) from the 3ds Max tests: its
// plan, its record, a start of its own, and ending every instance.
#pragma once

#include <string>
#include <vector>

// Writes "<path>.plan.txt" (key=value lines) and removes its old record.
void planMaxStandIn(const std::string& path, const std::string& plan);

// Starts the stand-in at path as the artist's running 3ds Max (a command
// line of its own, so a start by the sender shows) and waits for its
// record to hold readyLine.
bool startMaxStandIn(const std::string& path, const std::string& readyLine);

// The stand-in's record; waits up to timeoutMs for it to hold line.
std::string maxRecord(const std::string& path, const std::string& line = "", int timeoutMs = 15000);

// The values of every "key=" line of a record, in order.
std::vector<std::string> recordValues(const std::string& record, const std::string& key);

// Ends every running stand-in 3ds Max (any process owning its "3DSMAX" or
// receiver window), waiting until each has gone.
void endMaxStandIns();
