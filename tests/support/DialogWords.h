#pragma once
// The message dialog breaks a long right-to-left text into lines itself (the first words on
// the first line), so a shown message is compared with the text it was given word by word,
// whatever the lines.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> DialogWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  std::sort(words.begin(), words.end());
  return words;
}

// The dialog's `shown` text holds exactly the words of `message`.
inline bool ShowsMessage(const std::string& shown, const std::string& message) {
  return DialogWords(shown) == DialogWords(message);
}

}  // namespace testsupport
