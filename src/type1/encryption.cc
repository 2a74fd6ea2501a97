// The cipher of eexec and of charstrings; tested in tests/type1/type1_font_test.cc.

#include "type1/encryption.h"

namespace vardek {

// r advances by the cipher byte, not the plain one, so a decrypter runs the same recurrence on
// what it reads. The unsigned product cut to 16 bits gives the mod 2^16.
void encrypt(std::string_view plain, std::uint16_t key, std::string& out) {
  std::uint16_t r = key;
  out.reserve(out.size() + plain.size());
  for (const char c : plain) {
    const auto cipher = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ (r >> 8));
    r = static_cast<std::uint16_t>((cipher + r) * 52845u + 22719u);
    out.push_back(static_cast<char>(cipher));
  }
}

// The lenIV leading zero bytes are encrypted with the text; the reader decrypts and then drops
// them.
std::string encrypt_charstring(std::string_view plain) {
  std::string text(kLenIV, '\0');
  text.append(plain);
  std::string out;
  encrypt(text, kCharstringKey, out);
  return out;
}

}  // namespace vardek
