// Where a reader stands in the text file it reads: the file, its kind, the line and the token
// it checks. A message of a refused file ends with that place, so that every refusal names the
// file, the line and the value it stumbled on, whatever reader raised it.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>

#include "numerics/error.h"
#include "population/input_file.h"

class ReadPlace {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // kind: "map", "data", "marker data", "result" (as in "the data file").
  ReadPlace(const InputFile& file, std::string kind) : _file(file), _kind(std::move(kind)) {}
  ReadPlace(const ReadPlace&) = delete;
  ReadPlace& operator=(const ReadPlace&) = delete;

  // The reader reads the text of JoinedLines(file) through in: the current line is the one of
  // the stream's position (the line of the last character read).
  void Follow(std::istream& in);
  // The reader walks the file with cursor: the current line is the cursor's.
  void Follow(const WordCursor& cursor);
  // The reader checks line (0-based) and, when not empty, token; this holds until the followed
  // stream or cursor moves on.
  void At(std::size_t line, const std::string& token = std::string());
  // The reader checks token of the current line.
  void Token(const std::string& token);
  // Nothing is known of the place but the file (a check of the file as a whole).
  void WholeFile();

  // The message followed by its place: "In line <n> of the <kind> file \"<path>\"" and the
  // token (or, without one, the text of the line); only the file at the end of the file. A
  // message that already names the file is returned as it is.
  std::string Named(const std::string& message) const;

  // 0-based line of the followed stream or cursor; npos when unknown (the end of the file).
  std::size_t CurrentLine() const { return FollowedLine(); }
  const InputFile& File() const { return _file; }
  const std::string& Kind() const { return _kind; }

 private:
  // 0-based line of the followed stream or cursor; npos when unknown (the end of the file).
  std::size_t FollowedLine() const;

  const InputFile& _file;
  const std::string _kind;
  std::istream* _in = nullptr;
  const WordCursor* _cursor = nullptr;
  std::size_t _line = npos;    // line set by At
  std::size_t _set_at = npos;  // followed line when At was called
  std::string _token;
  bool _whole_file = false;
  // The text the followed stream reads, and the count of line ends before _counted_to in it.
  mutable std::string _text;
  mutable bool _joined = false;
  mutable std::size_t _counted_to = 0;
  mutable std::size_t _counted_lines = 0;
};

// The first line (0-based) of file holding a byte outside printable ASCII (other than tab and
// the line end) and the field it stands in; false when every line is clean. A UTF-8 byte-order
// mark at the start of the file counts as clean.
bool FindUnprintable(const InputFile& file, std::size_t& line, std::string& field);

// Runs read(); refuses first a file holding bytes outside printable ASCII (names are read in
// printable ASCII only), and gives every Error that read() raises the place of `place`.
template <class Read>
void ReadNamingPlace(ReadPlace& place, Read read) {
  std::size_t line = 0;
  std::string field;
  if (FindUnprintable(place.File(), line, field)) {
    place.At(line, field);
    throw Error(place.Named("A character outside printable ASCII in the " + place.Kind() +
                            " file: names and values are read in printable ASCII only!"));
  }
  try {
    read();
  } catch (const Error& error) {
    throw Error(place.Named(error.what()));
  }
}

// The message followed by the place of line (0-based; ReadPlace::npos for the file as a whole)
// and token in file, as ReadPlace::Named gives it.
std::string NamedAt(const std::string& message, const InputFile& file, const std::string& kind,
                    std::size_t line, const std::string& token = std::string());
