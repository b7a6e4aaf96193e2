#include "foundation/utility/Fa.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "foundation/utility/Utf8Text.h"
#include "platform/core/Log.h"

namespace game {

namespace {

struct Letter {
  char32_t arabic;    // code in the Arabic block
  char32_t isolated;  // isolated presentation form
  bool dual;          // joins on both sides (otherwise only to the preceding letter)
  bool iso;           // the Arabic-block key also shows the presentation form alone
};

// The 41 letters the shaper knows. There is deliberately no Lam-Alef ligature.
constexpr Letter kLetters[] = {
    {0x0627, 0xFE8D, false, false},  // Alef
    {0x0622, 0xFE81, false, false},  // Alef with madda above
    {0x0623, 0xFE83, false, true},   // Alef with hamza above
    {0x0625, 0xFE87, false, true},   // Alef with hamza below
    {0x0624, 0xFE85, false, true},   // Waw with hamza above
    {0x0626, 0xFE89, true, true},    // Yeh with hamza above
    {0x0628, 0xFE8F, true, false},   // Beh
    {0x067E, 0xFB56, true, false},   // Peh
    {0x062A, 0xFE95, true, false},   // Teh
    {0x062B, 0xFE99, true, false},   // Theh
    {0x0629, 0xFE93, false, true},   // Teh marbuta
    {0x062C, 0xFE9D, true, false},   // Jeem
    {0x0686, 0xFB7A, true, false},   // Tcheh
    {0x062D, 0xFEA1, true, false},   // Hah
    {0x062E, 0xFEA5, true, false},   // Khah
    {0x062F, 0xFEA9, false, false},  // Dal
    {0x0630, 0xFEAB, false, false},  // Thal
    {0x0631, 0xFEAD, false, false},  // Reh
    {0x0632, 0xFEAF, false, false},  // Zain
    {0x0698, 0xFB8A, false, false},  // Jeh
    {0x0633, 0xFEB1, true, false},   // Seen
    {0x0634, 0xFEB5, true, false},   // Sheen
    {0x0635, 0xFEB9, true, false},   // Sad
    {0x0636, 0xFEBD, true, false},   // Dad
    {0x0637, 0xFEC1, true, false},   // Tah
    {0x0638, 0xFEC5, true, false},   // Zah
    {0x0639, 0xFEC9, true, false},   // Ain
    {0x063A, 0xFECD, true, false},   // Ghain
    {0x0641, 0xFED1, true, false},   // Feh
    {0x0642, 0xFED5, true, false},   // Qaf
    {0x0643, 0xFED9, true, true},    // Kaf
    {0x06A9, 0xFB8E, true, false},   // Keheh
    {0x06AF, 0xFB92, true, false},   // Gaf
    {0x0644, 0xFEDD, true, false},   // Lam
    {0x0645, 0xFEE1, true, false},   // Meem
    {0x0646, 0xFEE5, true, false},   // Noon
    {0x0648, 0xFEED, false, false},  // Waw
    {0x0647, 0xFEE9, true, false},   // Heh
    {0x0649, 0xFEEF, false, true},   // Alef maksura (treated as right-joining)
    {0x064A, 0xFEF1, true, true},    // Yeh
    {0x06CC, 0xFBFC, true, false},   // Farsi Yeh
};

struct Tables {
  std::unordered_map<char32_t, Fa::CharForms> forms;
  std::unordered_map<char32_t, Fa::JoinFlags> flags;

  Tables() {
    for (const Letter& l : kLetters) {
      const char32_t i = l.isolated;
      // Right-joining letters have no initial or medial shape of their own: those
      // columns repeat the isolated and final forms.
      Fa::CharForms presentation =
          l.dual ? Fa::CharForms{i, i + 1, i + 2, i + 3} : Fa::CharForms{i, i + 1, i, i + 1};
      Fa::CharForms base = presentation;
      // Alone, most letters keep their base code.
      if (!l.iso) base[0] = l.arabic;
      const Fa::JoinFlags join = l.dual ? Fa::JoinFlags{1, 1} : Fa::JoinFlags{0, 1};
      forms[l.arabic] = base;
      forms[i] = presentation;
      flags[l.arabic] = join;
      flags[i] = join;
    }
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

void WarnIfInvalid(bool valid) {
  if (!valid) platform::Log::Warning("Fa: text is not valid UTF-8; bad bytes shown as U+FFFD");
}

// The paired brackets: each opener is followed by its closer.
constexpr char32_t kBrackets[] = {U'(', U')', U'[', U']', U'{', U'}', U'<', U'>', 0x00AB, 0x00BB};

// The same bracket facing the other way; any other character as it is.
char32_t MirrorBracket(char32_t c) {
  for (size_t i = 0; i < std::size(kBrackets); ++i)
    if (kBrackets[i] == c) return kBrackets[i ^ 1];
  return c;
}

// Latin letters and digits read left to right inside right-to-left text.
bool IsStrongLeftToRight(char32_t c) {
  return utf8::IsCasedLetter(c) || utf8::IsDecimalDigit(c) || Fa::isFarsiDigit(c);
}

// The matched bracket pairs of a run (opener and closer positions).
std::vector<std::pair<int, int>> BracketPairs(const std::u32string& run) {
  std::vector<std::pair<int, int>> pairs;
  std::vector<std::pair<int, size_t>> open;  // position, bracket index
  for (int i = 0; i < static_cast<int>(run.size()); ++i) {
    const char32_t c = run[static_cast<size_t>(i)];
    for (size_t b = 0; b < std::size(kBrackets); ++b) {
      if (kBrackets[b] != c) continue;
      if (b % 2 == 0) {
        open.emplace_back(i, b);
      } else if (!open.empty() && open.back().second == b - 1) {
        pairs.emplace_back(open.back().first, i);
        open.pop_back();
      }
      break;
    }
  }
  return pairs;
}

}  // namespace

const std::unordered_map<char32_t, Fa::CharForms>& Fa::charStorage() {
  return GetTables().forms;
}
const std::unordered_map<char32_t, Fa::JoinFlags>& Fa::boolStorage() {
  return GetTables().flags;
}

bool Fa::isFarsi(char32_t ch) {
  return (ch >= 0x0600 && ch <= 0x06FF) || (ch >= 0xFE70 && ch <= 0xFEFF);
}

bool Fa::isFarsiDigit(char32_t ch) {
  return (ch >= 0x06F0 && ch <= 0x06F9) || (ch >= 0x0660 && ch <= 0x0669);
}

char32_t Fa::convertChar(char32_t prev, char32_t curr, char32_t next) {
  const Tables& t = GetTables();
  auto formIt = t.forms.find(curr);
  if (formIt == t.forms.end()) return curr;
  int p = 0;
  int n = 0;
  if (auto it = t.flags.find(prev); it != t.flags.end()) p = it->second[0];
  if (auto it = t.flags.find(next); it != t.flags.end()) n = it->second[1];
  return formIt->second[p + 2 * n];
}

std::u32string Fa::faConvertLine(std::u32string_view input) {
  // A line without a Persian letter reads left to right as it stands.
  bool persian = false;
  for (char32_t c : input) persian = persian || (isFarsi(c) && !isFarsiDigit(c));
  if (!persian) return std::u32string(input);

  std::u32string out;
  std::u32string buffer;  // the current run of non-Persian characters, logical order
  out.reserve(input.size());
  // The output is built in logical order and reversed at the end, so a piece appended
  // reversed reads left to right and a piece appended as it stands reads right to left.
  auto flush = [&] {
    if (buffer.empty()) return;
    const int n = static_cast<int>(buffer.size());
    // The left-to-right core of the run: from its first to its last Latin letter or digit,
    // widened to every bracket pair of the run that reaches into it ("(Game)", "{0}").
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
      if (IsStrongLeftToRight(buffer[static_cast<size_t>(i)])) {
        if (first < 0) first = i;
        last = i;
      }
    }
    if (first >= 0) {
      const std::vector<std::pair<int, int>> pairs = BracketPairs(buffer);
      for (bool grown = true; grown;) {
        grown = false;
        for (const auto& [open, close] : pairs) {
          if (open <= last && close >= first && (open < first || close > last)) {
            first = std::min(first, open);
            last = std::max(last, close);
            grown = true;
          }
        }
      }
    }
    // Around the core the run belongs to the right-to-left text: its brackets face the
    // other way.
    const int coreEnd = first < 0 ? 0 : last + 1;
    const int coreStart = first < 0 ? 0 : first;
    for (int i = 0; i < coreStart; ++i) out.push_back(MirrorBracket(buffer[static_cast<size_t>(i)]));
    for (int i = coreEnd - 1; i >= coreStart; --i) out.push_back(buffer[static_cast<size_t>(i)]);
    for (int i = coreEnd; i < n; ++i) out.push_back(MirrorBracket(buffer[static_cast<size_t>(i)]));
    buffer.clear();
  };
  for (size_t i = 0; i < input.size(); ++i) {
    const char32_t c = input[i];
    if (isFarsi(c) && !isFarsiDigit(c)) {
      const char32_t prev = i > 0 ? input[i - 1] : 0;
      const char32_t next = i + 1 < input.size() ? input[i + 1] : 0;
      flush();
      out.push_back(convertChar(prev, c, next));
    } else {
      buffer.push_back(c);
    }
  }
  flush();
  std::reverse(out.begin(), out.end());
  return out;
}

std::string Fa::faConvertLine(std::string_view input) {
  bool valid = true;
  std::u32string text = utf8::Decode(input, &valid);
  WarnIfInvalid(valid);
  return utf8::Encode(faConvertLine(std::u32string_view(text)));
}

std::u32string Fa::faConvert(std::u32string_view input) {
  std::u32string out;
  size_t start = 0;
  bool first = true;
  // Line breaks as a line reader sees them; a break at the very end adds no line.
  while (start < input.size()) {
    size_t end = start;
    while (end < input.size() && input[end] != U'\n' && input[end] != U'\r') ++end;
    if (!first) out.push_back(U'\n');
    first = false;
    out += faConvertLine(input.substr(start, end - start));
    if (end >= input.size()) break;
    start = end + 1;
    if (input[end] == U'\r' && start < input.size() && input[start] == U'\n') ++start;
  }
  return out;
}

std::string Fa::faConvert(std::string_view input) {
  bool valid = true;
  std::u32string text = utf8::Decode(input, &valid);
  WarnIfInvalid(valid);
  return utf8::Encode(faConvert(std::u32string_view(text)));
}

}  // namespace game
