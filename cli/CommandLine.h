#pragma once
// QuorvelCL's command-line grammar: the text is split at every " -", each
// piece's first two characters (blanks removed) are its key, and the rest,
// trimmed of blanks, is the value. Quotation marks mean nothing.
#include <string>
#include <string_view>

namespace cli {

struct BatchArguments {
  std::string server;       // -s
  std::string application;  // -a
  std::string database;     // -d
  std::string user;         // -i
  std::string password;     // -p
  std::string file;         // -f
  std::string operation;    // -t
};

// The arguments after the program name, joined with single blanks.
std::string JoinArguments(int argc, const char* const* argv);

// A later piece of the same letter replaces the earlier value; a switch letter
// alone gives an empty value.
BatchArguments ParseCommandLine(std::string_view text);

// The text with every password value replaced by eight asterisks, together
// with any pieces that the " -" split cut off it (they are the rest of the
// password as typed); also after a -p or -P the grammar does not take as a
// switch. Everything else is kept byte for byte.
std::string MaskPasswords(std::string_view text);

// The text with the user name and password of every URL that carries them
// ("https://user:secret@host/...") replaced by eight asterisks: such a URL
// is refused, and what it holds must not reach the run log either.
std::string MaskUrlCredentials(std::string_view text);

}  // namespace cli
