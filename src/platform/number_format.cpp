// Every printed number is rounded from the float's exact binary value, halves away from zero.
// glibc's printf writes the exact decimal expansion when asked for enough digits (a float has at
// most 112 significant ones), so the digits are taken from it unrounded and rounded here; printf's
// own rounding would follow the rounding mode and break ties to even.
#include "platform/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// |value| = 0.d1 d2 d3 ... x 10^(exponent + 1): digits[0] stands at the place 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
  int exponent = 0;
};

Decimal ExactDecimal(float value) {
  Decimal result;
  result.negative = std::signbit(value);
  if (value == 0.0f) return result;
  char text[200];
  std::snprintf(text, sizeof text, "%.150e", std::fabs(static_cast<double>(value)));
  // text: d.ddd...de[+-]xx
  result.digits.push_back(text[0]);
  const char* p = text + 2;
  while (*p != 'e') result.digits.push_back(*p++);
  result.exponent = std::atoi(p + 1);
  while (!result.digits.empty() && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

// Adds one to a string of decimal digits; returns true when it carried out of the first digit
// (the string then reads 000...).
bool Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

// The first `count` significant digits, rounded half away from zero on the digit after them. A
// carry out of the first digit yields "100..." of the same length with the exponent raised.
void RoundToSignificant(const Decimal& exact, std::size_t count, std::string& digits,
                        int& exponent) {
  digits = exact.digits.substr(0, count);
  digits.resize(count, '0');
  exponent = exact.exponent;
  if (exact.digits.size() > count && exact.digits[count] >= '5' && Increment(digits)) {
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++exponent;
  }
}

// round(|value| x 100), half away from zero, as a digit string without leading zeros ("0" for 0).
std::string HundredthsRounded(const Decimal& exact) {
  // Digits at the places 10^exponent down to 10^-2, then the deciding digit at 10^-3.
  const int kept = exact.exponent + 3;
  std::string units;
  char next = '0';
  if (kept > 0) {
    units = exact.digits.substr(0, static_cast<std::size_t>(kept));
    units.resize(static_cast<std::size_t>(kept), '0');
    if (exact.digits.size() > static_cast<std::size_t>(kept)) {
      next = exact.digits[static_cast<std::size_t>(kept)];
    }
  } else if (kept == 0 && !exact.digits.empty()) {
    next = exact.digits[0];
  }
  if (units.empty()) units = "0";
  if (next >= '5' && Increment(units)) units.insert(units.begin(), '1');
  const std::size_t firstNonZero = units.find_first_not_of('0');
  return firstNonZero == std::string::npos ? "0" : units.substr(firstNonZero);
}

std::string ExponentText(int exponent) {
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return std::string("E") + (exponent < 0 ? '-' : '+') + digits;
}

// Never reached by the program (every stored value is checked); printed recognisably anyway.
std::string NonFiniteText(float value) {
  return std::isnan(value) ? "1.#QNAN" : "1.#INF";
}

}  // namespace

std::string FormatNumber(float value) {
  std::string text(1, std::signbit(value) && value != 0.0f ? '-' : ' ');
  if (!std::isfinite(value)) return text + NonFiniteText(value) + ' ';
  const Decimal exact = ExactDecimal(value);
  if (exact.digits.empty()) return " 0 ";

  std::string digits;
  int exponent = 0;
  RoundToSignificant(exact, 7, digits, exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  const int placesAfter = exponent >= 0 ? std::max(0, count - exponent - 1) : count - exponent - 1;
  if (exponent <= 6 && placesAfter <= 7) {
    if (exponent >= 0) {
      std::string whole = digits.substr(0, std::min(count, exponent + 1));
      whole.resize(static_cast<std::size_t>(exponent + 1), '0');
      text += whole;
      if (count > exponent + 1) text += '.' + digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
      text += '.';
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text += digits;
    }
  } else {
    text += digits[0];
    if (count > 1) text += '.' + digits.substr(1);
    text += ExponentText(exponent);
  }
  return text + ' ';
}

std::string FormatNumber(std::int32_t value) {
  const long long wide = value;
  return (wide < 0 ? "-" : " ") + std::to_string(wide < 0 ? -wide : wide) + ' ';
}

std::string FormatUsing(float value) {
  // -0.0 prints as 0.00 without a sign; -0.001 keeps its minus although it rounds to 0.00.
  const bool negative = value < 0.0f;
  const std::string sign = negative ? "-" : "";
  if (!std::isfinite(value)) {
    const std::string text = sign + NonFiniteText(value);
    return std::string(text.size() < 7 ? 7 - text.size() : 0, ' ') + text;
  }
  const Decimal exact = ExactDecimal(value);

  std::string hundredths = HundredthsRounded(exact);
  if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');
  const std::string whole = hundredths.substr(0, hundredths.size() - 2);
  const std::string fixed = sign + whole + '.' + hundredths.substr(hundredths.size() - 2);
  const std::size_t places = sign.size() + whole.size();
  if (places <= 4) return std::string(7 - fixed.size(), ' ') + fixed;
  if (places <= 8) return '%' + fixed;

  // m x 10^e with 100 <= m < 1000 and two decimals: five significant digits.
  std::string digits;
  int exponent = 0;
  RoundToSignificant(exact, 5, digits, exponent);
  return std::string("%") + (negative ? '-' : ' ') + digits.substr(0, 3) + '.' + digits.substr(3) +
         ExponentText(exponent - 2);
}

}  // namespace platform
