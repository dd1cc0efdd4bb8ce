// Runs a macro: a text with one keyword and its arguments on each line.
//
// Every line is read once against the document as it is, so that a mistake is found before anything changes. Then each
// is read again and performed as an undo step of its own.
#pragma once

#include <span>
#include <string>

namespace quorin {
class pathspec;
}

namespace mesaform {

class doc;

// Both report whatever fails, and answer whether the macro came to its end. The lines are the bytes of a file.
bool run_macro(doc& document, const quorin::pathspec& path);
bool run_macro_lines(doc& document, std::span<const std::string> lines);

}  // namespace mesaform
