/*
 * Splits comma-separated lines into field texts, checks fields as numbers, and builds such lines.
 * ListFields only cuts; a caller passes a field to FieldNumber when it needs a number. ListWriter
 * appends one field per call, and its quoting matches what ListFields takes off again.
 */
#include "core/text_reader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/text.h"

namespace core {

std::vector<std::string> ListFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) close = line.size();
      field = std::string(line.substr(i + 1, close - i - 1));
      // Without a closing quote the field takes the rest of the line and i lands one past its end,
      // hence the std::min below.
      i = close + 1;
      // Anything between the closing quote and the comma is not part of the text.
      size_t comma = line.find(',', std::min(i, line.size()));
      i = comma == std::string_view::npos ? line.size() : comma;
    } else {
      size_t comma = line.find(',', i);
      size_t end = comma == std::string_view::npos ? line.size() : comma;
      field = RTrim(line.substr(i, end - i));
      i = end;
    }
    fields.push_back(std::move(field));
    // A closing comma does not stop the loop here, so "1," yields "1" and an empty field.
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return fields;
}

// The form is checked by hand because strtod alone would also take "inf", hexadecimal and the
// front of "12abc".
bool FieldNumber(std::string_view field, double& value) {
  std::string text = Trim(field);
  if (text.empty()) {
    value = 0;
    return true;
  }
  size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  // A sign or a point without digits is refused here.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  if (i != text.size()) return false;
  double parsed = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

void ListWriter::Separate() {
  // The comma goes before each field but the first, so Line() never ends in a separator.
  if (!first_) line_ += ',';
  first_ = false;
}

ListWriter& ListWriter::Text(std::string_view text) {
  Separate();
  line_ += '"';
  for (char c : text) line_ += c == '"' ? '\'' : c;
  line_ += '"';
  return *this;
}

ListWriter& ListWriter::Number(double value) {
  Separate();
  line_ += ShortestNumber(value);
  return *this;
}

}  // namespace core
