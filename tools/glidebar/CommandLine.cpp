/*
 * Reads a command's words against the table its Command object declares, and writes the usage and
 * help texts from that same table. Command objects enter themselves in Registry when constructed,
 * and Commands hands the list out. Parse sorts the words into arguments and options, sends each
 * accepted value through Check and then adds the fallbacks, so a command finds converted values in
 * Parsed. A user's mistake becomes a UsageError; a command asking for an option it did not declare
 * gets a logic_error.
 */
#include "tools/glidebar/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "platform/CairoDC.h"
#include "platform/String.h"
#include "tools/glidebar/Command.h"

namespace cli {
namespace {

// A page box is held to the sides the preview can draw, so that every size
// one command takes, the others take too.
constexpr int kMaxSide = CCairoDC::kMaxSide;

// "--x" names an option; "-1" and "-" are arguments.
bool IsOptionName(const std::string& arg) { return arg.size() > 2 && arg.starts_with("--"); }

// The whole text as a decimal number within [low, high], or nothing.
std::optional<int> ReadInteger(std::string_view text, int low, int high) {
    int value = 0;
    // from_chars skips no spaces and takes no plus sign. Empty text and numbers too large for an
    // int set the error; "12px" sets none but stops at the p, which the comparison with the end
    // catches.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return {};
    return value;
}

// The text checked and converted by its rule; `name` is the argument or
// option it was given for.
Value Check(const Rule& rule, const std::string& name, const std::string& text) {
    // The text stays beside the converted number or sides; only a Folder's is changed.
    Value value{text};
    switch (rule.kind) {
        case Kind::Text: break;
        case Kind::Folder:
            value.text = platform::WithTrailingSlash(text);
            break;
        case Kind::Integer: {
            const auto number = ReadInteger(text, rule.low, rule.high);
            if (!number)
                throw UsageError(name + " must be a whole number from " + std::to_string(rule.low) + " to " +
                                 std::to_string(rule.high) + ", not '" + text + "'");
            value.number = *number;
            break;
        }
        case Kind::Size: {
            const auto size = ReadSize(text);
            if (!size)
                throw UsageError(name + " must be WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSide) + ", not '" +
                                 text + "'");
            std::tie(value.width, value.height) = *size;
            break;
        }
    }
    return value;
}

std::string CountMistake(const Command& command, size_t given) {
    // One declared argument and three given read "takes 1 argument (FILE), not 3".
    const size_t count = command.arguments.size();
    std::string names;
    for (const Argument& argument : command.arguments) names += (names.empty() ? "" : " ") + std::string(argument.name);
    const std::string expected =
        count == 0 ? "no arguments" : std::to_string(count) + (count == 1 ? " argument (" : " arguments (") + names + ")";
    return "takes " + expected + ", not " + std::to_string(given);
}

// Rows of two columns, the second aligned.
std::string Columns(const std::vector<std::pair<std::string, std::string>>& rows) {
    size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    std::string text;
    // width is the longest left column, so the padding is at least two spaces and the unsigned
    // subtraction cannot wrap.
    for (const auto& [left, right] : rows) text += "  " + left + std::string(width + 2 - left.size(), ' ') + right + '\n';
    return text;
}

// Every command, in name order; filled by the commands' static objects.
std::vector<const Command*>& Registry() {
    // Created at the first call. The Command objects are static and spread over several files
    // whose order of construction is not fixed, so a plain global list might not exist yet when
    // the first of them registers.
    static std::vector<const Command*> commands;
    return commands;
}

}  // namespace

std::optional<std::pair<int, int>> ReadSize(std::string_view text) {
    const size_t x = text.find('x');
    const auto width = ReadInteger(text.substr(0, x), 1, kMaxSide);
    // Without an x, npos + 1 would wrap to 0 and the whole text would be read as the height too,
    // making "80" pass for 80x80. A second x, as in "640x480x2", fails because "480x2" is no
    // number.
    const auto height = x == std::string_view::npos ? std::nullopt : ReadInteger(text.substr(x + 1), 1, kMaxSide);
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

Command::Command(const char* name, const char* summary, std::vector<Argument> arguments, std::vector<Option> options,
                 std::function<int(const Parsed&)> run)
    : name(name), summary(summary), arguments(std::move(arguments)), options(std::move(options)), run(std::move(run)) {
    // The list keeps the object's address, so a Command has to stay where it was constructed for
    // as long as the list is used.
    auto& commands = Registry();
    commands.push_back(this);
    // Sorted at each registration, as no constructor can know that it is the last.
    std::sort(commands.begin(), commands.end(),
              [](const Command* a, const Command* b) { return std::strcmp(a->name, b->name) < 0; });
}

const std::vector<const Command*>& Commands() { return Registry(); }

const Value& Parsed::operator[](std::string_view option) const {
    const std::vector<Value>& values = All(option);
    // An option that may be absent and has no fallback must be read through All and tested for
    // emptiness. Of a repeated option this operator gives the first value only.
    if (values.empty()) throw std::logic_error(std::string(option) + " has neither a value nor a fallback");
    return values.front();
}

const std::vector<Value>& Parsed::All(std::string_view option) const {
    // An empty list means declared but not given; a missing key means not declared. Parse keeps
    // the two apart by entering every name beforehand.
    const auto found = m_options.find(option);
    if (found == m_options.end()) throw std::logic_error(std::string(option) + " is not an option of the command");
    return found->second;
}

std::optional<Parsed> Parse(const Command& command, const Arguments& args) {
    // Help wins over any mistake beside it.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) return {};
    Parsed parsed;
    // Enters every declared option with an empty list, which All relies on.
    for (const Option& option : command.options) parsed.m_options[option.name];
    size_t given = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsOptionName(arg)) {
            // Surplus arguments have no rule to be checked by; they are only counted, so that the
            // message can give the full number.
            if (given < command.arguments.size())
                parsed.m_arguments.push_back(Check(command.arguments[given].rule, command.arguments[given].name, arg));
            ++given;
            continue;
        }
        const auto option = std::find_if(command.options.begin(), command.options.end(),
                                         [&](const Option& o) { return arg == o.name; });
        if (option == command.options.end()) throw UsageError("unknown option '" + arg + "'");
        // An empty value names no folder, file or number; take it as none.
        if (i + 1 == args.size() || args[i + 1].empty()) throw UsageError(arg + " needs " + option->value);
        std::vector<Value>& values = parsed.m_options[arg];
        if (!values.empty() && !option->repeated) throw UsageError(arg + " is given more than once");
        // Takes the next word as the value whatever it looks like, so "--breakpoint -1" works, and
        // steps over it so that it is not read again as an argument.
        values.push_back(Check(option->rule, arg, args[++i]));
    }
    // Comes after the loop, so an unknown option or a bad value is reported before a wrong count.
    if (given != command.arguments.size()) throw UsageError(CountMistake(command, given));
    for (const Option& option : command.options) {
        std::vector<Value>& values = parsed.m_options[option.name];
        if (!values.empty()) continue;
        if (option.required) throw UsageError("expects " + std::string(option.name) + " " + option.value);
        // The fallback is text and goes through the same rule, so "-1" for an Integer also sets
        // number to -1. A required option never gets this far without a value.
        if (!option.fallback.empty()) values.push_back(Check(option.rule, option.name, option.fallback));
    }
    return parsed;
}

std::string UsageLine(const Command& command) {
    std::string line = command.name;
    bool optional = false;
    for (const Argument& argument : command.arguments) line += std::string(" ") + argument.name;
    for (const Option& option : command.options) {
        if (option.required)
            line += std::string(" ") + option.name + " " + option.value;
        else
            optional = true;
    }
    return optional ? line + " [OPTIONS]" : line;
}

std::string HelpText(const Command& command) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Argument& argument : command.arguments) rows.emplace_back(argument.name, argument.help);
    for (const Option& option : command.options) {
        std::string help = option.help;
        if (!option.fallback.empty()) help += " (default " + option.fallback + ")";
        if (option.repeated) help += "; may be given more than once";
        rows.emplace_back(std::string(option.name) + " " + option.value, help);
    }
    // Added by hand because no table lists it; Parse looks for it on its own.
    rows.emplace_back("--help", "shows this text");
    return "usage: glidebar " + UsageLine(command) + "\n" + command.summary + "\n\n" + Columns(rows);
}

std::string HelpText() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Command* command : Commands()) rows.emplace_back(UsageLine(*command), command->summary);
    return "usage: glidebar COMMAND [ARGUMENTS] [OPTIONS]\n" + Columns(rows) +
           "glidebar COMMAND --help shows a command's arguments and options.\n";
}

}  // namespace cli
