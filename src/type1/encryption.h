// The encryption of a Type 1 font: the same cipher, with different keys,
// hides the private part of the font (eexec) and each charstring.
// Encrypting `plain` with key r gives, byte by byte,
//   cipher = plain ^ (r >> 8),  r = (cipher + r) * 52845 + 22719 (mod 2^16).
// Whoever decrypts skips the first few bytes, so every encrypted text
// starts with bytes of no meaning: four for eexec, lenIV (4) for a
// charstring.

#ifndef VARDEK_TYPE1_ENCRYPTION_H_
#define VARDEK_TYPE1_ENCRYPTION_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vardek {

inline constexpr std::uint16_t kEexecKey = 55665;
inline constexpr std::uint16_t kCharstringKey = 4330;
inline constexpr std::size_t kLenIV = 4;

// Appends `plain` encrypted with `key` to `out`.
void encrypt(std::string_view plain, std::uint16_t key, std::string& out);

// A charstring encrypted as the font carries it: lenIV zero bytes before
// `plain`, encrypted with kCharstringKey.
std::string encrypt_charstring(std::string_view plain);

}  // namespace vardek

#endif  // VARDEK_TYPE1_ENCRYPTION_H_
