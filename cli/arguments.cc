#include "cli/arguments.h"

#include <functional>
#include <string_view>
#include <utility>

#include "session/number_reading.h"

namespace veldor {

const char kToolHelp[] =
    "Usage: veldorc COMMAND FILE [OPTIONS]\n"
    "Compiles a Veldor program (*.net) into a neural net and lists or runs it.\n"
    "\n"
    "Commands:\n"
    "  equations   print the equation listing of the compiled net\n"
    "  run         compile, then execute the net and report its end\n"
    "\n"
    "'veldorc COMMAND --help' describes a command and its options.\n"
    "Exit status: 0 success, 1 the program did not compile, 2 usage or file error.\n";

#define VELDOR_COMPILE_OPTIONS_HELP                                          \
  "Compile options:\n"                                                       \
  "  --suffix N          initial suffix of the block numbering (default 0)\n" \
  "  --keep-unused       keep the neurons nothing feeds\n"                   \
  "  --decimal-comma     ',' is the decimal separator, in listings and in\n" \
  "                      the VALUE texts of the options\n"                   \
  "  --no-force-points   keep the decimal separator in equation lines\n"

const char kEquationsHelp[] =
    "Usage: veldorc equations FILE [OPTIONS]\n"
    "Compiles FILE and prints one equation per neuron to stdout. The compiler's\n"
    "messages and the result (\"OK : N Neurons and S Synapses\" or\n"
    "\"Parsing Error!!!\") go to stderr.\n"
    "\n" VELDOR_COMPILE_OPTIONS_HELP
    "  --lines             add the source line of each neuron as a comment\n"
    "\n"
    "Exit status: 0 accepted, 1 compile aborted, 2 usage or file error.\n";

const char kRunHelp[] =
    "Usage: veldorc run FILE [OPTIONS]\n"
    "Compiles FILE and executes the net until its end neuron fires, the\n"
    "iteration limit is reached or the --stop-if condition holds after a batch.\n"
    "Prints the final values and the end, e.g. 'end: iteration 12, end neuron\n"
    "fired'.\n"
    "\n" VELDOR_COMPILE_OPTIONS_HELP
    "\n"
    "Run options:\n"
    "  --max-iter N        iteration limit (default 10000)\n"
    "  --batch N           iterations per batch, between --stop-if tests (default 1)\n"
    "  --seed X            start value of GuessR (default 0.987)\n"
    "  --input Uk:START:CYCLE:VALUE\n"
    "                      queue VALUE for input channel k at iteration START and\n"
    "                      every CYCLE iterations after (CYCLE 0: once); repeatable\n"
    "  --watch NAME        a neuron to trace and report; repeatable\n"
    "                      (default: all neurons)\n"
    "  --stop-if NAME=VALUE  stop when neuron NAME holds exactly VALUE after a batch\n"
    "  --trace FILE|-      write the values at every iteration as CSV ('-': stdout)\n"
    "\n"
    "Exit status: 0 after a run, 1 compile aborted, 2 usage or file error.\n";

#undef VELDOR_COMPILE_OPTIONS_HELP

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool Fail(std::string* error, const std::string& message) {
  *error = "veldorc: " + message;
  return false;
}

// A table of options and the loop that applies them to the arguments.
class OptionParser {
 public:
  using Handler = std::function<bool(const std::string& value, std::string* error)>;

  void Flag(std::string name, std::function<void()> apply) {
    options_.push_back({std::move(name), false, [apply](const std::string&, std::string*) {
                          apply();
                          return true;
                        }});
  }
  void Value(std::string name, Handler apply) {
    options_.push_back({std::move(name), true, std::move(apply)});
  }

  // Applies the options among |args| from |first| on; the other arguments
  // are collected in |positional|.
  bool Parse(const std::vector<std::string>& args, std::size_t first,
             std::vector<std::string>* positional, std::string* error) const {
    bool options_ended = false;
    for (std::size_t i = first; i < args.size(); ++i) {
      const std::string& arg = args[i];
      if (options_ended || arg.size() < 2 || arg[0] != '-') {
        positional->push_back(arg);
      } else if (arg == "--") {
        options_ended = true;
      } else if (!ApplyOne(args, i, error)) {
        return false;
      }
    }
    return true;
  }

 private:
  struct Option {
    std::string name;
    bool takes_value;
    Handler apply;
  };

  bool ApplyOne(const std::vector<std::string>& args, std::size_t& i,
                std::string* error) const {
    std::string name = args[i];
    std::optional<std::string> value;
    const std::size_t equals = name.find('=');
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    for (const Option& option : options_) {
      if (option.name != name) continue;
      if (!option.takes_value) {
        if (value) return Fail(error, "option " + Quoted(name) + " takes no value");
        return option.apply("", error);
      }
      if (!value) {
        if (i + 1 >= args.size()) {
          return Fail(error, "option " + Quoted(name) + " needs a value");
        }
        value = args[++i];
      }
      return option.apply(*value, error);
    }
    return Fail(error, "unknown option " + Quoted(name));
  }

  std::vector<Option> options_;
};

OptionParser::Handler IntegerOption(std::string name, std::int32_t* target,
                                    std::optional<std::int32_t> minimum) {
  return [name, target, minimum](const std::string& value, std::string* error) {
    const std::optional<std::int32_t> n = ReadInteger(value);
    if (!n) return Fail(error, name + ": " + Quoted(value) + " is not a whole number");
    if (minimum && *n < *minimum) {
      return Fail(error, name + ": " + Quoted(value) + " is below " +
                             std::to_string(*minimum));
    }
    *target = *n;
    return true;
  };
}

void AddCompileOptions(OptionParser& parser, CompileFlags* flags) {
  parser.Value("--suffix", IntegerOption("--suffix", &flags->suffix, std::nullopt));
  parser.Flag("--keep-unused", [flags] { flags->keep_unused = true; });
  parser.Flag("--decimal-comma", [flags] { flags->decimal_comma = true; });
  parser.Flag("--no-force-points", [flags] { flags->force_points = false; });
}

// The single FILE among the positional arguments.
bool TakeFile(const std::string& command, const std::vector<std::string>& positional,
              std::string* file, std::string* error) {
  if (positional.empty()) return Fail(error, command + ": missing FILE");
  if (positional.size() > 1) {
    return Fail(error, command + ": unexpected argument " + Quoted(positional[1]));
  }
  *file = positional[0];
  return true;
}

// The texts of the run options that are read only once the decimal
// separator is known.
struct NumberTexts {
  std::optional<std::string> seed;
  std::optional<std::string> stop_value;
  std::vector<std::string> input_specs;  // the whole --input texts, by entry
};

bool ParseInput(const std::string& spec, RunOptions* run, NumberTexts* texts,
                std::string* error) {
  std::vector<std::string> parts(1);
  for (char c : spec) {
    if (c == ':') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  const std::string where = "--input " + Quoted(spec) + ": ";
  if (parts.size() != 4) return Fail(error, where + "expected Uk:START:CYCLE:VALUE");
  const std::optional<std::int32_t> channel =
      parts[0].size() > 1 && parts[0][0] == 'U' ? ReadInteger(parts[0].substr(1))
                                                : std::nullopt;
  if (!channel || *channel < 1) {
    return Fail(error, where + "the channel must be U1, U2, ...");
  }
  if (!ReadInteger(parts[1])) return Fail(error, where + "START is not a whole number");
  if (!ReadInteger(parts[2])) return Fail(error, where + "CYCLE is not a whole number");
  run->inputs.push_back({ChannelLabel(*channel), parts[1], parts[2], parts[3]});
  texts->input_specs.push_back(spec);
  return true;
}

bool ParseStopIf(const std::string& spec, RunOptions* run, NumberTexts* texts,
                 std::string* error) {
  const std::size_t equals = spec.find('=');
  if (equals == std::string::npos || equals == 0) {
    return Fail(error, "--stop-if " + Quoted(spec) + ": expected NAME=VALUE");
  }
  run->stop_if = StopCondition{spec.substr(0, equals), 0};
  texts->stop_value = spec.substr(equals + 1);
  return true;
}

// Reads the number texts with the separator chosen by the compile options.
bool ReadNumberTexts(const NumberTexts& texts, RunOptions* run, std::string* error) {
  const char separator = run->compile.decimal_separator();
  if (texts.seed) {
    const std::optional<double> seed = ReadDouble(*texts.seed, separator);
    if (!seed) return Fail(error, "--seed: " + Quoted(*texts.seed) + " is not a number");
    run->seed = *seed;
  }
  if (texts.stop_value) {
    const std::optional<extended> value = ReadReal(*texts.stop_value, separator);
    if (!value) {
      return Fail(error, "--stop-if: " + Quoted(*texts.stop_value) + " is not a number");
    }
    run->stop_if->value = *value;
  }
  for (std::size_t i = 0; i < run->inputs.size(); ++i) {
    if (!ReadReal(run->inputs[i].value, separator)) {
      return Fail(error, "--input " + Quoted(texts.input_specs[i]) +
                             ": VALUE is not a number");
    }
  }
  return true;
}

bool ParseEquations(const std::vector<std::string>& args, EquationsOptions* options,
                    std::string* error) {
  OptionParser parser;
  AddCompileOptions(parser, &options->compile);
  parser.Flag("--lines", [options] { options->lines = true; });
  std::vector<std::string> positional;
  return parser.Parse(args, 1, &positional, error) &&
         TakeFile("equations", positional, &options->file, error);
}

bool ParseRun(const std::vector<std::string>& args, RunOptions* run, std::string* error) {
  NumberTexts texts;
  OptionParser parser;
  AddCompileOptions(parser, &run->compile);
  parser.Value("--max-iter", IntegerOption("--max-iter", &run->max_iter, 0));
  parser.Value("--batch", IntegerOption("--batch", &run->batch, 1));
  parser.Value("--seed", [&texts](const std::string& value, std::string*) {
    texts.seed = value;
    return true;
  });
  parser.Value("--input", [run, &texts](const std::string& value, std::string* err) {
    return ParseInput(value, run, &texts, err);
  });
  parser.Value("--watch", [run](const std::string& value, std::string* err) {
    if (value.empty()) return Fail(err, "--watch needs a neuron name");
    run->watch.push_back(value);
    return true;
  });
  parser.Value("--stop-if", [run, &texts](const std::string& value, std::string* err) {
    return ParseStopIf(value, run, &texts, err);
  });
  parser.Value("--trace", [run](const std::string& value, std::string* err) {
    if (value.empty()) return Fail(err, "--trace needs a file name or '-'");
    run->trace = value;
    return true;
  });
  std::vector<std::string> positional;
  return parser.Parse(args, 1, &positional, error) &&
         TakeFile("run", positional, &run->file, error) &&
         ReadNumberTexts(texts, run, error);
}

// Whether --help or -h comes among the options of a subcommand.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == "--help" || args[i] == "-h") return true;
  }
  return false;
}

const char* HelpOf(std::string_view command) {
  if (command == "equations") return kEquationsHelp;
  if (command == "run") return kRunHelp;
  return nullptr;
}

}  // namespace

bool ParseArguments(const std::vector<std::string>& args, Invocation* invocation,
                    std::string* error) {
  *invocation = Invocation();
  if (args.empty()) return Fail(error, "missing command (equations or run)");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    const char* help = args.size() > 1 ? HelpOf(args[1]) : nullptr;
    if (args.size() > 1 && !help) return Fail(error, "unknown command " + Quoted(args[1]));
    invocation->help_text = help ? help : kToolHelp;
    return true;
  }
  if (!HelpOf(command)) {
    if (!command.empty() && command[0] == '-') {
      return Fail(error, "unknown option " + Quoted(command));
    }
    return Fail(error, "unknown command " + Quoted(command));
  }
  if (AsksForHelp(args)) {
    invocation->help_text = HelpOf(command);
    return true;
  }
  if (command == "equations") {
    invocation->command = Command::kEquations;
    return ParseEquations(args, &invocation->equations, error);
  }
  invocation->command = Command::kRun;
  return ParseRun(args, &invocation->run, error);
}

std::string HelpHint(const std::vector<std::string>& args) {
  if (!args.empty() && HelpOf(args[0])) return "Try 'veldorc " + args[0] + " --help'.";
  return "Try 'veldorc --help'.";
}

}  // namespace veldor
