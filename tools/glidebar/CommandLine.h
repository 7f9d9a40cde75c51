// The command line of one command, read against the table the command
// declares: its arguments in order and its options. One parser checks
// counts, names and values for every command, so that all of them answer a
// mistake with the same kind of one-line message.
#pragma once

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

struct Command;

using Arguments = std::vector<std::string>;  // after the command name

enum class Kind {
    Text,     // any text
    Folder,   // a folder, handed on ending with '/'
    Integer,  // a whole decimal number within [low, high]
    Size,     // WIDTHxHEIGHT in pixels, each side one the preview can draw
};

// What a value may be.
struct Rule {
    Kind kind = Kind::Text;
    int low = INT_MIN;
    int high = INT_MAX;
};

struct Argument {
    const char* name;  // in upper case, for the usage text: "FILE"
    const char* help;
    Rule rule = {};
};

struct Option {
    const char* name;   // with its leading "--"
    const char* value;  // the value's name in the usage text: "DIR"
    const char* help;
    Rule rule = {};
    std::string fallback = {};  // the value when the option is not given; none when empty
    bool required = false;
    bool repeated = false;  // may be given more than once
};

// A value as given, checked and converted by its rule.
struct Value {
    std::string text;  // a Folder's with its final '/'
    int number = 0;    // an Integer
    int width = 0;     // a Size
    int height = 0;
};

class Parsed {
public:
    // The argument at this position.
    const Value& operator[](size_t position) const { return m_arguments.at(position); }
    // The option's value: the one given, else its fallback. Asking for an
    // option that has neither is a fault of the command, not of its user.
    const Value& operator[](std::string_view option) const;
    // Every value the option was given, in order, or its fallback alone.
    const std::vector<Value>& All(std::string_view option) const;

private:
    friend std::optional<Parsed> Parse(const Command& command, const Arguments& args);
    std::vector<Value> m_arguments;
    std::map<std::string, std::vector<Value>, std::less<>> m_options;
};

// "WIDTHxHEIGHT" with each side one a Size takes; nothing otherwise.
std::optional<std::pair<int, int>> ReadSize(std::string_view text);

// Reads the command's arguments; nothing when they ask for its help.
// Throws UsageError, one line, at the first mistake.
std::optional<Parsed> Parse(const Command& command, const Arguments& args);

// "FILE --out DIR [OPTIONS]": the arguments and the required options.
std::string UsageLine(const Command& command);

// The command's usage line, summary, arguments and options.
std::string HelpText(const Command& command);
// Every command's usage line and summary.
std::string HelpText();

}  // namespace cli
