// The Photoshop script that turns each sent OBJ into a 3D layer named after
// its object. OS-free: the program writes the text in text mode.
#pragma once

#include <string>
#include <vector>

// The text after the last '/' or '\'; the whole entry when it has neither,
// empty when it ends with one.
std::string layerNameOf(const std::string& entry);

// Backslash before every backslash and double quote, so the script's string
// literal holds exactly the text.
std::string scriptLiteral(const std::string& text);

// The whole script with LF line ends: head, one block per entry (entries and
// objPaths are parallel), tail.
std::string buildLoad3DMeshScript(const std::vector<std::string>& entries,
                                  const std::vector<std::string>& objPaths);
