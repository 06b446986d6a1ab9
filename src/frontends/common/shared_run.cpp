/*
 * Turns a run into the fragment of a link and back. RunLink joins adapter, aspect and keys with
 * commas, computes a CRC-32 over that plain text, and then URL-encodes it. ParseRunLink goes the
 * other way: it decodes, verifies the check, splits the fields and validates each, and reports
 * what it refuses as a RunLinkError. ReadRunArgument feeds it either the argument itself or the
 * contents of a file. Length and poll limits bound what a link can make a replay do.
 */
#include "frontends/common/shared_run.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "frontends/common/file_prefix.h"
#include "frontends/common/key_script.h"
#include "platform/errors.h"
#include "platform/text_file.h"

namespace frontends {
namespace {

constexpr std::string_view kMarker = "#run=";
// Cannot be mistaken for an aspect: IsAspect admits none of these letters.
constexpr std::string_view kAsk = "ask";
// An encoded character takes at most three; the rest of an address is short.
constexpr std::size_t kLongestLink = 3 * kLongestSharedKeys + 4096;

// Each entry is the effect of one byte value on the CRC, worked out bit by bit, lowest bit first,
// at compile time. Crc32 then needs one lookup a byte.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// CRC-32 as zlib and PNG compute it.
std::uint32_t Crc32(std::string_view bytes) {
  // The register starts as all ones and is inverted at the end, as the standard CRC-32 requires:
  // "123456789" gives cbf43926 and empty input gives 0.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char byte : bytes)
    crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Padded with zeros to eight lower-case digits, so 0x1a2b gives "00001a2b". ParseRunLink compares
// the check as text, so this form is part of the link format.
std::string Hex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

// Left as they are: letters, digits and the marks that need no escape in a fragment and mean
// nothing to the tools links pass through ("+" and "&" do, to some).
bool KeptLiteral(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // "%" and "#" are not in the list: an unescaped "%" would be decoded as an escape, and an
  // escaped "#" keeps the marker from turning up inside the keys.
  return std::string_view("-._~,!*:@/;=").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string UrlEncoded(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (KeptLiteral(c)) {
      encoded += byte;
    } else {
      // The high four bits come first: "{" is 0x7B and becomes "%7B".
      encoded += '%';
      encoded += kDigits[c >> 4];
      encoded += kDigits[c & 0xF];
    }
  }
  return encoded;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `encoded` with its "%XX" escapes decoded; every other character stands for itself (browsers
// leave some unescaped).
std::string UrlDecoded(std::string_view encoded) {
  std::string decoded;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      decoded += encoded[i];
      continue;
    }
    // Digits beyond the end count as -1, the same as characters that are not hexadecimal; the next
    // test tells the two cases apart.
    const int high = i + 1 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
    const int low = i + 2 < encoded.size() ? HexValue(encoded[i + 2]) : -1;
    // Text ending in "%" or "%4" was cut off, while "%G" at the end is a bad escape, because its
    // first digit is already wrong.
    if (i + 2 >= encoded.size() && (high >= 0 || i + 1 == encoded.size())) {
      throw RunLinkError("the link is cut short: it ends inside an escape");
    }
    if (high < 0 || low < 0) {
      throw RunLinkError("bad escape \"" + std::string(encoded.substr(i, 3)) + "\" at character " +
                         std::to_string(i + 1) + " of the run");
    }
    decoded += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop's own step passes the "%".
    i += 2;
  }
  return decoded;
}

bool IsHex8(std::string_view text) {
  if (text.size() != 8) return false;
  for (char c : text) {
    if (HexValue(c) < 0) return false;
  }
  return true;
}

// A number as the program reads it from video.dat, written without blanks or commas.
bool IsAspect(std::string_view text) {
  // Length and characters are checked before the number is parsed, so blanks, commas and quotes
  // never reach ReadNumbersFrom. A comma would also break the split into fields.
  if (text.empty() || text.size() > 32) return false;
  if (text.find_first_not_of("0123456789+-.eEdD") != std::string_view::npos) return false;
  try {
    platform::ReadNumbersFrom(text, 1);
  } catch (const platform::RuntimeError&) {
    return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Applied both when a link is written and when it is read, so RunLink makes no link whose keys
// ParseRunLink would find too long.
void RequireShortEnough(std::size_t keyBytes) {
  if (keyBytes > kLongestSharedKeys) {
    throw RunLinkError("the run is too long: " + std::to_string(keyBytes) +
                       " bytes of keys, at most " + std::to_string(kLongestSharedKeys));
  }
}

}  // namespace

std::uint64_t ReplayPolls(const std::vector<KeyScriptEvent>& events) {
  constexpr std::uint64_t kBeyond = kLongestReplayPolls + 1;
  std::uint64_t polls = 0;
  for (const KeyScriptEvent& event : events) {
    const std::uint64_t these = event.key.empty() ? event.idlePolls : 1;
    // Comparing with what is left, instead of adding first, keeps a huge idle count from wrapping
    // the sum. The limit is 5,184,000: after 10 polls, {idle 5183990} still fits and {idle
    // 5183991} returns kBeyond. polls stays below kBeyond, so the subtraction cannot wrap either.
    if (these >= kBeyond - polls) return kBeyond;
    polls += these;
  }
  return polls;
}

// ParseRunLink also uses the empty result, to refuse an aspect for an adapter that has no code.
std::optional<int> AdapterCode(platform::Adapter adapter) {
  switch (adapter) {
    case platform::Adapter::Cga:
      return 1;
    case platform::Adapter::Ega:
      return 2;
    case platform::Adapter::Vga:
      return 3;
    case platform::Adapter::Hercules:
      return 4;
    case platform::Adapter::None:
      break;
  }
  return std::nullopt;
}

std::string RunLink(const SharedRun& run) {
  RequireShortEnough(run.keys.size());
  // The adapter's enum value is the index into kAdapters, so the table must keep the order of the
  // enum.
  const std::string name(platform::kAdapters[static_cast<std::size_t>(run.adapter)].name);
  // The keys come last because they may hold commas themselves; the adapter name and the aspect
  // must not.
  const std::string text = name + "," + run.aspect.value_or(std::string(kAsk)) + "," + run.keys;
  // The check covers the text before encoding, so a link still matches when a browser escapes more
  // or fewer characters on the way.
  return std::string(kMarker) + UrlEncoded(text) + "," + Hex8(Crc32(text));
}

SharedRun ParseRunLink(std::string_view link) {
  link = Trimmed(link);
  if (link.size() > kLongestLink) {
    throw RunLinkError("the link is too long: " + std::to_string(link.size()) +
                       " characters, at most " + std::to_string(kLongestLink));
  }
  // Whatever stands before the first marker is ignored, so a whole address works as well as its
  // fragment.
  const std::size_t marker = link.find(kMarker);
  if (marker == std::string_view::npos) {
    throw RunLinkError("not a link to a run: it holds no \"#run=\"");
  }
  const std::string text = UrlDecoded(link.substr(marker + kMarker.size()));
  // The last comma separates the check, since earlier ones may belong to the keys.
  const std::size_t checkComma = text.rfind(',');
  if (checkComma == std::string::npos || !IsHex8(std::string_view(text).substr(checkComma + 1))) {
    throw RunLinkError("the link is cut short or altered: it does not end in its check");
  }
  const std::string_view body = std::string_view(text).substr(0, checkComma);
  // Tested before the fields are looked at, so a damaged link is reported as damaged and not as,
  // say, an unknown adapter.
  if (Hex8(Crc32(body)) != text.substr(checkComma + 1)) {
    throw RunLinkError("the link is cut short or altered: its check does not match");
  }
  // Only the first two commas split the body: in "X,ask,a,b" the keys are "a,b". Without a first
  // comma, second is npos as well and the link is refused.
  const std::size_t first = body.find(',');
  const std::size_t second = first == std::string_view::npos ? first : body.find(',', first + 1);
  if (second == std::string_view::npos) {
    throw RunLinkError("the run lacks its adapter, aspect or keys");
  }
  const std::string_view adapterName = body.substr(0, first);
  const std::string_view aspect = body.substr(first + 1, second - first - 1);
  SharedRun run;
  const std::optional<platform::Adapter> adapter = platform::AdapterNamed(adapterName);
  if (!adapter) {
    throw RunLinkError("unknown adapter \"" + std::string(adapterName) + "\" (" +
                       platform::AdapterNames() + ")");
  }
  run.adapter = *adapter;
  // For "ask" the aspect stays nullopt, which RunLink writes as "ask" again.
  if (aspect != kAsk) {
    if (!IsAspect(aspect)) {
      throw RunLinkError("bad aspect \"" + std::string(aspect) +
                         "\": a number, or ask for the first-run questions");
    }
    if (!AdapterCode(run.adapter)) {
      throw RunLinkError("the adapter none keeps no video.dat: its runs start with ask");
    }
    run.aspect = std::string(aspect);
  }
  run.keys = std::string(body.substr(second + 1));
  // The limit on the link allows three characters for each key byte, so unescaped keys could pass
  // it and still be too long: it admits 200,704 characters, against 65,536 bytes of keys.
  RequireShortEnough(run.keys.size());
  std::vector<KeyScriptEvent> events;
  // The events serve only to prove that the script can be read and to count its polls; the run
  // keeps the keys as text.
  try {
    events = ParseKeyScript(run.keys);
  } catch (const KeyScriptError& error) {
    throw RunLinkError(std::string("keys: ") + error.what());
  }
  if (ReplayPolls(events) > kLongestReplayPolls) {
    throw RunLinkError("the run is too long to replay: more than " +
                       std::to_string(kLongestReplayPolls) +
                       " polls, what a day's run makes at 60 a second");
  }
  return run;
}

SharedRun ReadRunArgument(const std::string& argument) {
  // An argument that holds the marker is taken as a link and is not tried as a file name.
  if (argument.find(kMarker) != std::string::npos) return ParseRunLink(argument);
  // One byte more than a link may have tells a file that is too long.
  const std::optional<std::string> bytes = FilePrefix(argument, kLongestLink + 1);
  if (!bytes) {
    throw RunLinkError("\"" + argument +
                       "\" is neither a link to a run nor a file that can be read");
  }
  const std::string& text = *bytes;
  // Counts blanks around the link too: the bytes read may be only the start of a longer file, so
  // they must be refused before any trimming.
  if (text.size() > kLongestLink) {
    throw RunLinkError(argument + ": the link is too long: more than " +
                       std::to_string(kLongestLink) + " characters");
  }
  // Puts the file name in front of the message, so the user sees which file holds the bad link.
  try {
    return ParseRunLink(text);
  } catch (const RunLinkError& error) {
    throw RunLinkError(argument + ": " + error.what());
  }
}

}  // namespace frontends
