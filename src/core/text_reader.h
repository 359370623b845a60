#pragma once
// Reading the comma-separated list lines of the program's text files (configuration,
// backups): texts in double quotes, numbers in their shortest decimal form. A comma or the
// line end closes a field. The files are outside input, so nothing here trusts them: a field
// that should be a number and is not says so instead of reading as 0.

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The fields of one list line. A field that starts with a double quote runs to the closing
// quote (commas inside it belong to the text); the quotes are dropped. Blanks around an
// unquoted field are dropped. An empty line has one empty field.
std::vector<std::string> ListFields(std::string_view line);

// A whole field as a number: blanks, an optional sign, digits with an optional point, an
// optional exponent, blanks. An empty field is 0. False (value untouched) for anything else.
bool FieldNumber(std::string_view field, double& value);

// A list line for writing: texts are quoted (a double quote inside a text cannot be written
// and becomes a single quote), numbers take their shortest single-precision form.
class ListWriter {
 public:
  ListWriter& Text(std::string_view text);
  ListWriter& Number(double value);
  const std::string& Line() const { return line_; }

 private:
  void Separate();
  std::string line_;
  bool first_ = true;
};

}  // namespace core
