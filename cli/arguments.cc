#include "cli/arguments.h"

#include <map>

#include <CLI/CLI.hpp>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "cli/number_arguments.h"
#include "engine/number_text.h"
#include "session/input_value.h"
#include "session/number_reading.h"

namespace veldor {
namespace {

constexpr char kToolName[] = "veldorc";

constexpr char kToolDescription[] =
    "Compiles a Veldor program (*.net) into a neural net and lists or runs it.";

constexpr char kToolFooter[] =
    "'veldorc COMMAND --help' describes a command and its options.\n"
    "Exit status: 0 success, 1 the program did not compile, 2 usage or file error,\n"
    "3 a program interpret does not run.";

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool Fail(std::string* error, const std::string& message) {
  *error = "veldorc: " + message;
  return false;
}

// An argument that CLI11 reads as an option (or, like "-5", hands on as a
// value) and that veldorc reports as one when nothing takes it.
bool LooksLikeOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

// --- help layout ---------------------------------------------------------------

// CLI11's help with these changes: the usage line comes first; an option's
// default closes its meaning instead of standing beside its name; a
// positional shows in brackets only when it may be left out (FILE may not,
// though CLI11 is not told so: a missing FILE is found after the parse); the
// tool's list of commands shows the first line of each description.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter() {
    column_width(26);
    label("Positionals", "Arguments");
  }

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    return make_usage(app, name) + make_description(app) + make_positionals(app) +
           OptionGroups(app) + make_subcommands(app, mode) + "\n" + make_footer(app);
  }

  // The option groups in the order of their first option, one blank line
  // apart; options of the group "" are hidden.
  std::string OptionGroups(const CLI::App* app) const {
    std::string text;
    for (const std::string& group : app->get_groups()) {
      if (group.empty()) continue;
      const std::vector<const CLI::Option*> options =
          app->get_options([&group](const CLI::Option* option) {
            return option->get_group() == group && option->nonpositional();
          });
      if (!options.empty()) text += make_group(group, false, options);
    }
    return text;
  }

  std::string make_usage(const CLI::App* app, std::string name) const override {
    if (app->get_subcommands({}).empty()) return CLI::Formatter::make_usage(app, name);
    return "Usage: " + name + " COMMAND [FILE] [OPTIONS]\n";
  }

  std::string make_subcommand(const CLI::App* command) const override {
    const std::string description = command->get_description();
    std::ostringstream out;
    CLI::detail::format_help(out, command->get_name(),
                             description.substr(0, description.find('\n')), column_width_);
    return out.str();
  }

  std::string make_option_opts(const CLI::Option* option) const override {
    const std::string type = option->get_type_name();
    return option->get_items_expected_max() == 0 || type.empty() ? "" : " " + type;
  }

  std::string make_option_desc(const CLI::Option* option) const override {
    const std::string& value = option->get_default_str();
    if (value.empty()) return option->get_description();
    return option->get_description() + " (default " + value + ")";
  }

  std::string make_option_usage(const CLI::Option* option) const override {
    const std::string name = option->get_name(true, false);
    return option->get_items_expected_min() == 0 ? "[" + name + "]" : name;
  }
};

// -h and --help. CLI11 looks at its own help flag only after it has checked
// every value, so a bad value would hide the help; this one asks for the
// help as soon as the parse reaches it.
void AddHelpFlag(CLI::App* app) {
  app->add_flag_callback(
         "-h,--help", [] { throw CLI::CallForHelp(); }, "show this help")
      ->trigger_on_parse()
      ->group("Options");
}

// --- values ----------------------------------------------------------------------

// A whole number as ReadInteger reads it, at least |minimum| when there is
// one. CLI11's own reading takes "010" for eight and "0x10" for sixteen, so
// the text is checked here and handed on to CLI11 in plain decimal.
CLI::Validator WholeNumber(std::optional<std::int32_t> minimum) {
  return CLI::Validator(
      [minimum](std::string& text) -> std::string {
        const std::optional<std::string> problem =
            minimum ? WholeNumberProblem(text, *minimum) : WholeNumberProblem(text);
        if (problem) return Quoted(text) + " " + *problem;
        text = std::to_string(*ReadInteger(text));
        return "";
      },
      "");
}

CLI::Option* AddWholeNumber(CLI::App* app, const char* name, std::int32_t* target,
                            std::optional<std::int32_t> minimum, const char* meaning) {
  return app->add_option(name, *target, meaning)
      ->type_name("N")
      ->transform(WholeNumber(minimum))
      ->capture_default_str();
}

CLI::Option* AddPositional(CLI::App* app, const char* name, std::string* target,
                           const char* meaning) {
  return app->add_option(name, *target, meaning)->type_name("")->group("Arguments");
}

// A repeatable option: one value per occurrence, every occurrence kept.
CLI::Option* AddRepeatable(CLI::App* app, const char* name, std::vector<std::string>* target,
                           const char* type, const char* meaning) {
  return app->add_option(name, *target, meaning)
      ->type_name(type)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

void DeclareCompileOptions(CLI::App* app, CompileFlags* flags) {
  const char group[] = "Compile options";
  AddWholeNumber(app, "--suffix", &flags->suffix, std::nullopt,
                 "initial suffix of the block numbering")
      ->group(group);
  app->add_flag("--keep-unused", flags->keep_unused, "keep the neurons nothing feeds")
      ->group(group);
  app->add_flag("--decimal-comma", flags->decimal_comma,
                "',' is the decimal separator, in listings and\n"
                "in the VALUE texts of the options")
      ->group(group);
  app->add_flag_callback(
         "--no-force-points", [flags] { flags->force_points = false; },
         "keep the decimal separator in equation lines")
      ->group(group);
}

// The arguments that are no option, in order: the one CLI11 put into the
// positional |option| (if any), then |leftover|.
std::vector<std::string> Positionals(const CLI::Option* option, const std::string& value,
                                     const std::vector<std::string>& leftover) {
  std::vector<std::string> positional;
  if (option->count() > 0) positional.push_back(value);
  positional.insert(positional.end(), leftover.begin(), leftover.end());
  return positional;
}

// FILE, the program a command reads.
class FileArgument {
 public:
  void Declare(CLI::App* app) { option_ = AddPositional(app, "FILE", &text_, "the program"); }

  // Sets |file| to the single FILE among the arguments that are no option.
  bool Take(const CLI::App& app, const std::vector<std::string>& leftover, std::string* file,
            std::string* error) const {
    const std::vector<std::string> positional = Positionals(option_, text_, leftover);
    if (positional.empty()) return Fail(error, app.get_name() + ": missing FILE");
    if (positional.size() > 1) {
      return Fail(error, app.get_name() + ": unexpected argument " + Quoted(positional[1]));
    }
    *file = positional[0];
    return true;
  }

 private:
  CLI::Option* option_ = nullptr;
  std::string text_;
};

// --- commands --------------------------------------------------------------------

// One command: the options it declares on its CLI11 App, bound to its part
// of the Invocation, and the checks that complete the parse.
class CommandParser {
 public:
  virtual ~CommandParser() = default;

  virtual void Declare(CLI::App* app) = 0;

  // Called after a parse that chose this command and found no unknown
  // option. |leftover| holds the arguments that are no option and that the
  // command's positionals did not take, in order, those after "--" last.
  virtual bool Finish(const CLI::App& app, const std::vector<std::string>& leftover,
                      std::string* error) = 0;
};

class EquationsParser : public CommandParser {
 public:
  explicit EquationsParser(EquationsOptions* options) : options_(options) {}

  void Declare(CLI::App* app) override {
    file_.Declare(app);
    DeclareCompileOptions(app, &options_->compile);
    app->add_flag("--lines", options_->lines,
                  "add the source line of each neuron as a comment")
        ->group("Options");
  }

  bool Finish(const CLI::App& app, const std::vector<std::string>& leftover,
              std::string* error) override {
    return file_.Take(app, leftover, &options_->file, error);
  }

 private:
  EquationsOptions* options_;
  FileArgument file_;
};

class CostParser : public CommandParser {
 public:
  explicit CostParser(CostOptions* options) : options_(options) {}

  void Declare(CLI::App* app) override {
    file_.Declare(app);
    DeclareCompileOptions(app, &options_->compile);
    sort_ = app->add_option("--sort", sort_text_,
                            "'size': the costliest lines first (by neurons,\n"
                            "then synapses); without it, in source order")
                ->type_name("size")
                ->group("Options");
  }

  bool Finish(const CLI::App& app, const std::vector<std::string>& leftover,
              std::string* error) override {
    if (sort_->count() > 0) {
      if (sort_text_ != "size") return Fail(error, "--sort " + Quoted(sort_text_) + ": only 'size'");
      options_->by_size = true;
    }
    return file_.Take(app, leftover, &options_->file, error);
  }

 private:
  CostOptions* options_;
  FileArgument file_;
  CLI::Option* sort_ = nullptr;
  std::string sort_text_;
};

class ExportParser : public CommandParser {
 public:
  explicit ExportParser(ExportOptions* options) : options_(options) {}

  void Declare(CLI::App* app) override {
    file_.Declare(app);
    DeclareCompileOptions(app, &options_->compile);
    format_ = app->add_option("--format", format_text_,
                              "json (neurons and synapses), dot (Graphviz,\n"
                              "one cluster per block) or mtx (Matrix Market\n"
                              "weight matrix); required")
                  ->type_name("json|dot|mtx")
                  ->group("Options");
    output_ = app->add_option("--output", output_text_, "the file to write (default: stdout)")
                  ->type_name("OUT")
                  ->group("Options");
  }

  bool Finish(const CLI::App& app, const std::vector<std::string>& leftover,
              std::string* error) override {
    if (format_->count() == 0) return Fail(error, "export: missing --format json|dot|mtx");
    const std::optional<ExportFormat> format = ExportFormatNamed(format_text_);
    if (!format) return Fail(error, "--format " + Quoted(format_text_) + ": json, dot or mtx");
    options_->format = *format;
    if (output_->count() > 0) {
      if (output_text_.empty()) return Fail(error, "--output needs a file name");
      options_->output = output_text_;
    }
    return file_.Take(app, leftover, &options_->file, error);
  }

 private:
  ExportOptions* options_;
  FileArgument file_;
  CLI::Option* format_ = nullptr;
  std::string format_text_;
  CLI::Option* output_ = nullptr;
  std::string output_text_;
};

class RunParser : public CommandParser {
 public:
  explicit RunParser(RunOptions* run) : run_(run) {}

  void Declare(CLI::App* app) override;
  bool Finish(const CLI::App& app, const std::vector<std::string>& leftover,
              std::string* error) override;

 private:
  bool ParseInput(const std::string& spec, std::string* error);
  bool ParseStopIf(std::string* error);
  bool ReadNumberTexts(std::string* error);

  RunOptions* run_;
  FileArgument file_;
  // The texts that are read only once the parse is over: the numbers need
  // the decimal separator, which --decimal-comma may choose after them.
  CLI::Option* seed_ = nullptr;
  std::string seed_text_;
  std::vector<std::string> input_specs_;
  CLI::Option* stop_if_ = nullptr;
  std::string stop_if_spec_;
  std::string stop_value_text_;
  CLI::Option* trace_ = nullptr;
  std::string trace_text_;
  CLI::Option* vcd_ = nullptr;
  std::string vcd_text_;
  CLI::Option* stepper_ = nullptr;
  std::string stepper_text_;
};

void RunParser::Declare(CLI::App* app) {
  file_.Declare(app);
  DeclareCompileOptions(app, &run_->compile);
  const char group[] = "Run options";
  AddWholeNumber(app, "--max-iter", &run_->max_iter, 0, "iteration limit")->group(group);
  AddWholeNumber(app, "--batch", &run_->batch, 1,
                 "iterations per batch, between --stop-if\ntests")
      ->group(group);
  seed_ = app->add_option("--seed", seed_text_, "start value of GuessR")
              ->type_name("X")
              ->default_str(GeneralForm(RunOptions().seed, '.'))
              ->group(group);
  AddRepeatable(app, "--input", &input_specs_, "Uk:START:CYCLE:VALUE",
                "queue VALUE for input channel k at iteration\n"
                "START and every CYCLE iterations after\n"
                "(CYCLE 0: once); VALUE is an activation or\n"
                "int:N, real:R, bool:true|false; repeatable")
      ->group(group);
  AddRepeatable(app, "--watch", &run_->watch, "NAME",
                "a neuron to trace and report; repeatable\n"
                "(default: all neurons)")
      ->group(group);
  stop_if_ = app->add_option("--stop-if", stop_if_spec_,
                             "stop when neuron NAME holds exactly VALUE\n"
                             "after a batch")
                 ->type_name("NAME=VALUE")
                 ->group(group);
  trace_ = app->add_option("--trace", trace_text_,
                           "write the values at every iteration as CSV\n"
                           "('-': stdout)")
               ->type_name("FILE|-")
               ->group(group);
  vcd_ = app->add_option("--vcd", vcd_text_,
                         "write the changes of the traced values as a\n"
                         "Value Change Dump ('-': stdout)")
             ->type_name("FILE|-")
             ->group(group);
  stepper_ = app->add_option("--stepper", stepper_text_,
                             "how a step is computed: every neuron (dense),\n"
                             "only those next to a change (active), or\n"
                             "whichever is cheaper (auto); the results are\n"
                             "the same")
                 ->type_name("dense|active|auto")
                 ->default_str("auto")
                 ->group(group);
  app->add_flag("--vars", run_->vars,
                "after the run, every variable of the main\n"
                "program decoded by its type")
      ->group(group);
  app->add_option("--break-line", run_->break_lines,
                  "stop as soon as a statement on source line N\n"
                  "starts; repeatable")
      ->type_name("N")
      ->transform(WholeNumber(1))
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group(group);
  app->add_flag("--why", run_->why,
                "when the limit ends the run or it is\n"
                "interrupted, the statements still running,\n"
                "innermost first, and what each waits for")
      ->group(group);
}

bool RunParser::Finish(const CLI::App& app, const std::vector<std::string>& leftover,
                       std::string* error) {
  for (const std::string& spec : input_specs_) {
    if (!ParseInput(spec, error)) return false;
  }
  for (const std::string& name : run_->watch) {
    if (name.empty()) return Fail(error, "--watch needs a neuron name");
  }
  if (stop_if_->count() > 0 && !ParseStopIf(error)) return false;
  if (trace_->count() > 0) {
    if (trace_text_.empty()) return Fail(error, "--trace needs a file name or '-'");
    run_->trace = trace_text_;
  }
  if (vcd_->count() > 0) {
    if (vcd_text_.empty()) return Fail(error, "--vcd needs a file name or '-'");
    if (run_->trace == "-" && vcd_text_ == "-") {
      return Fail(error, "--trace and --vcd cannot both write to stdout");
    }
    run_->vcd = vcd_text_;
  }
  if (stepper_->count() > 0) {
    const std::map<std::string, StepperKind> kinds = {
        {"dense", StepperKind::kDense}, {"active", StepperKind::kActive}, {"auto", StepperKind::kAuto}};
    const auto kind = kinds.find(stepper_text_);
    if (kind == kinds.end()) {
      return Fail(error, "--stepper " + Quoted(stepper_text_) + ": dense, active or auto");
    }
    run_->stepper = kind->second;
  }
  return file_.Take(app, leftover, &run_->file, error) && ReadNumberTexts(error);
}

// profile takes every option of run, and how to show the profile.
class ProfileParser : public RunParser {
 public:
  explicit ProfileParser(ProfileOptions* options)
      : RunParser(&options->run), options_(options) {}

  void Declare(CLI::App* app) override {
    RunParser::Declare(app);
    sort_ = app->add_option("--sort", sort_text_,
                            "'time': the lines that ran longest first (by\n"
                            "running iterations, then neuron updates);\n"
                            "without it, in source order")
                ->type_name("time")
                ->group("Options");
    format_ = app->add_option("--format", format_text_, "'json': one JSON object for tools")
                  ->type_name("json")
                  ->group("Options");
  }

  bool Finish(const CLI::App& app, const std::vector<std::string>& leftover,
              std::string* error) override {
    if (sort_->count() > 0) {
      if (sort_text_ != "time") return Fail(error, "--sort " + Quoted(sort_text_) + ": only 'time'");
      options_->by_time = true;
    }
    if (format_->count() > 0) {
      if (format_text_ != "json") {
        return Fail(error, "--format " + Quoted(format_text_) + ": only 'json'");
      }
      options_->json = true;
    }
    return RunParser::Finish(app, leftover, error);
  }

 private:
  ProfileOptions* options_;
  CLI::Option* sort_ = nullptr;
  std::string sort_text_;
  CLI::Option* format_ = nullptr;
  std::string format_text_;
};

bool RunParser::ParseInput(const std::string& spec, std::string* error) {
  // VALUE is the rest after the third colon: a typed value has one of its own.
  std::vector<std::string> parts(1);
  for (char c : spec) {
    if (c == ':' && parts.size() < 4) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  const std::string where = "--input " + Quoted(spec) + ": ";
  if (parts.size() != 4) return Fail(error, where + "expected Uk:START:CYCLE:VALUE");
  const std::optional<std::int32_t> channel = ChannelOfLabel(parts[0]);
  if (!channel || *channel < 1) {
    return Fail(error, where + "the channel must be U1, U2, ...");
  }
  if (const auto problem = WholeNumberProblem(parts[1])) {
    return Fail(error, where + "START " + *problem);
  }
  if (const auto problem = WholeNumberProblem(parts[2])) {
    return Fail(error, where + "CYCLE " + *problem);
  }
  run_->inputs.push_back({ChannelLabel(*channel), parts[1], parts[2], parts[3]});
  return true;
}

bool RunParser::ParseStopIf(std::string* error) {
  const std::size_t equals = stop_if_spec_.find('=');
  if (equals == std::string::npos || equals == 0) {
    return Fail(error, "--stop-if " + Quoted(stop_if_spec_) + ": expected NAME=VALUE");
  }
  run_->stop_if = StopCondition{stop_if_spec_.substr(0, equals), 0};
  stop_value_text_ = stop_if_spec_.substr(equals + 1);
  return true;
}

// Reads the number texts with the separator chosen by the compile options.
bool RunParser::ReadNumberTexts(std::string* error) {
  const char separator = run_->compile.decimal_separator();
  if (seed_->count() > 0) {
    if (const auto problem = ValueProblem(seed_text_, separator)) {
      return Fail(error, "--seed: " + Quoted(seed_text_) + " " + *problem);
    }
    run_->seed = *ReadDouble(seed_text_, separator);
  }
  if (run_->stop_if) {
    if (const auto problem = ValueProblem(stop_value_text_, separator)) {
      return Fail(error, "--stop-if: " + Quoted(stop_value_text_) + " " + *problem);
    }
    run_->stop_if->value = *ReadReal(stop_value_text_, separator);
  }
  for (std::size_t i = 0; i < run_->inputs.size(); ++i) {
    if (IsTypedInputValue(run_->inputs[i].value)) {
      const InputValueReading typed = ReadInputValue(run_->inputs[i].value, separator);
      if (!typed.activation) {
        return Fail(error, "--input " + Quoted(input_specs_[i]) + ": " + typed.error);
      }
      continue;
    }
    if (const auto problem = ValueProblem(run_->inputs[i].value, separator)) {
      return Fail(error, "--input " + Quoted(input_specs_[i]) + ": VALUE " + *problem);
    }
  }
  return true;
}

// The run options that act on the net's neurons or steps: interpret has
// no net, so it hides them from its help and refuses them.
constexpr const char* kNetOnlyRunOptions[] = {"--batch",  "--seed",  "--watch",
                                              "--stop-if", "--trace", "--vcd",
                                              "--stepper", "--break-line", "--why"};

// interpret takes run's options that mean something without a net, and the
// CHOOSE alternatives.
class InterpretParser : public RunParser {
 public:
  explicit InterpretParser(InterpretOptions* options)
      : RunParser(&options->run), options_(options) {}

  void Declare(CLI::App* app) override {
    RunParser::Declare(app);
    for (const char* option : kNetOnlyRunOptions) app->get_option(option)->group("");
    choose_ = app->add_option("--choose", choose_text_,
                              "the alternative (from 1) each CHOOSE takes,\n"
                              "in the order they run; after the last, the\n"
                              "first alternative")
                  ->type_name("K,K,...")
                  ->group("Options");
  }

  bool Finish(const CLI::App& app, const std::vector<std::string>& leftover,
              std::string* error) override {
    for (const char* option : kNetOnlyRunOptions) {
      if (app.count(option) > 0) {
        return Fail(error, std::string("interpret: ") + option +
                               " needs the net; the interpreter has none (use run)");
      }
    }
    if (choose_->count() > 0 && !ParseChoices(error)) return false;
    return RunParser::Finish(app, leftover, error);
  }

 private:
  bool ParseChoices(std::string* error) {
    std::string item;
    const std::string text = choose_text_ + ",";
    for (const char c : text) {
      if (c != ',') {
        item += c;
        continue;
      }
      if (const auto problem = WholeNumberProblem(item)) {
        return Fail(error, "--choose " + Quoted(choose_text_) + ": " + Quoted(item) + " " +
                               *problem);
      }
      const long long k = std::stoll(item);
      if (k < 1 || k > 1'000'000) {
        return Fail(error, "--choose " + Quoted(choose_text_) + ": alternatives count from 1");
      }
      options_->choices.push_back(static_cast<int>(k));
      item.clear();
    }
    return true;
  }

  InterpretOptions* options_;
  CLI::Option* choose_ = nullptr;
  std::string choose_text_;
};

class CalcParser : public CommandParser {
 public:
  explicit CalcParser(CalcOptions* options) : options_(options) {}

  // The lines reach Finish as leftover arguments (see CommandLine::Prepare);
  // the positional is declared for the help only.
  void Declare(CLI::App* app) override {
    app->add_option("LINE...", unused_,
                    "an expression to evaluate, or '-' for the lines\n"
                    "of stdin")
        ->type_name("")
        ->group("Arguments");
  }

  bool Finish(const CLI::App& app, const std::vector<std::string>& leftover,
              std::string* error) override {
    if (leftover.empty()) return Fail(error, app.get_name() + ": missing LINE");
    options_->lines = leftover;
    return true;
  }

 private:
  CalcOptions* options_;
  std::vector<std::string> unused_;
};

class CommandLine;

// help [COMMAND]: the help of the tool or of COMMAND.
class HelpParser : public CommandParser {
 public:
  HelpParser(const CommandLine* line, Invocation* invocation)
      : line_(line), invocation_(invocation) {}

  void Declare(CLI::App* app) override {
    command_ = AddPositional(app, "COMMAND", &command_text_, "the command to describe")
                   ->expected(0, 1);
  }

  bool Finish(const CLI::App& app, const std::vector<std::string>& leftover,
              std::string* error) override;

 private:
  const CommandLine* line_;
  Invocation* invocation_;
  CLI::Option* command_ = nullptr;
  std::string command_text_;
};

// --- the whole command line -----------------------------------------------------

// The arguments as CLI11 gets them. CLI11 differs from veldorc's rules in
// three places: it reads "--name=" as "--name" and takes the next argument
// as the value, it accepts "--flag=true", and once FILE is filled it hands
// what follows "--" back to the tool, where "--help" counts as an option
// again. So "--name=VALUE" is passed on as two arguments, a flag given a
// value or a last option without its value is a usage error, and what
// follows "--" is kept apart.
struct PreparedArguments {
  std::vector<std::string> options;
  std::vector<std::string> tail;  // after "--", and every line of calc
  bool tail_in_command = false;   // "--" came after the command's name
};

// The tool's CLI11 App with one subcommand per command, bound to an
// Invocation. Adding a command is one Add call in the constructor, with a
// Command value, an options struct in Invocation and a CommandParser (and,
// in veldorc.cc, what the command does).
class CommandLine {
 public:
  explicit CommandLine(Invocation* invocation);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  bool Parse(const std::vector<std::string>& args, std::string* error);

  // The tool's help for "", else the help of |command|; "" for no command.
  std::string Help(std::string_view command) const;

  // Whether a usage error after the command |name| should point at the
  // command's own help: every command but help does.
  bool HasOwnHelpHint(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry != nullptr && entry->command != Command::kHelp;
  }

 private:
  struct Entry {
    Command command;
    CLI::App* app;
    std::unique_ptr<CommandParser> parser;
  };

  void Add(Command command, const char* name, const char* description, const char* footer,
           std::unique_ptr<CommandParser> parser);
  const Entry* Find(std::string_view name) const;
  // Whether every argument after the command |app| that is none of its
  // options is a text for it (calc's lines), whatever it looks like.
  bool TakesAnyText(const CLI::App* app) const;
  const Entry* Chosen() const;
  std::string MissingCommand() const;
  bool Prepare(const std::vector<std::string>& args, PreparedArguments* prepared,
               std::string* error) const;
  bool CheckToolArguments(const PreparedArguments& prepared, const Entry* chosen,
                          std::string* error) const;

  CLI::App tool_;
  std::vector<Entry> commands_;
  Invocation* invocation_;
};

CommandLine::CommandLine(Invocation* invocation)
    : tool_(kToolDescription, kToolName), invocation_(invocation) {
  tool_.formatter(std::make_shared<HelpFormatter>());
  tool_.set_help_flag();
  AddHelpFlag(&tool_);
  tool_.footer(kToolFooter);
  tool_.allow_extras();
  tool_.require_subcommand(0, 1);
  // Given twice, an option keeps its last value.
  tool_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  Add(Command::kEquations, "equations",
      "Compiles FILE and prints one equation per neuron.\n"
      "The listing goes to stdout, the compiler's messages and the result\n"
      "(\"OK : N Neurons and S Synapses\" or \"Parsing Error!!!\") to stderr.",
      "Exit status: 0 accepted, 1 compile aborted, 2 usage or file error.",
      std::make_unique<EquationsParser>(&invocation->equations));
  Add(Command::kRun, "run",
      "Compiles FILE, runs the net and reports its end.\n"
      "The net runs until its end neuron fires, the iteration limit is reached\n"
      "or the --stop-if condition holds after a batch. Prints the final values\n"
      "and the end, e.g. 'end: iteration 12, end neuron fired'.",
      "Exit status: 0 after a run, 1 compile aborted, 2 usage or file error.",
      std::make_unique<RunParser>(&invocation->run));
  Add(Command::kCost, "cost",
      "Compiles FILE and tables what each source line costs.\n"
      "One row per line that made neurons: its number, the neurons it made,\n"
      "the synapses leaving them and the kinds of its constructs; a last row\n"
      "with the totals, those of the result \"OK : N Neurons and S Synapses\".",
      "Exit status: 0 accepted, 1 compile aborted, 2 usage or file error.",
      std::make_unique<CostParser>(&invocation->cost));
  Add(Command::kExport, "export",
      "Compiles FILE and writes the net for other tools.\n"
      "As JSON (every neuron and synapse), Graphviz DOT or a Matrix Market\n"
      "weight matrix, to stdout or --output OUT; docs/export.md describes them.",
      "Exit status: 0 accepted, 1 compile aborted, 2 usage or file error.",
      std::make_unique<ExportParser>(&invocation->export_net));
  Add(Command::kCalc, "calc",
      "Evaluates each LINE with the Notebook's calculator.\n"
      "Prints one line per LINE, the result as the Notebook appends it, or an\n"
      "empty line for an empty LINE, a syntax error or an arithmetic fault,\n"
      "whose message goes to stderr. The variables $a..$z carry over from one\n"
      "LINE to the next. Every argument is a LINE, even one starting with '-'.",
      "Exit status: 0 after every LINE, 2 usage error.",
      std::make_unique<CalcParser>(&invocation->calc));
  Add(Command::kProfile, "profile",
      "Runs FILE and tables what the statements of each source line did.\n"
      "One row per line with statements: how often they started, the\n"
      "iterations they were running (summed), their first start and last end,\n"
      "and the neuron updates the steps spent on the line; the totals last.\n"
      "It takes the options of run, but prints no values or traces; the end\n"
      "of the run goes to stderr.",
      "Exit status: 0 after a run, 1 compile aborted, 2 usage or file error.",
      std::make_unique<ProfileParser>(&invocation->profile));
  Add(Command::kInterpret, "interpret",
      "Runs FILE by the language's meaning, without building a net.\n"
      "The program is compiled first (its messages as run shows them), then\n"
      "interpreted; --vars prints the variables as run --vars does, so the two\n"
      "can be compared with diff. Prints the end, e.g. 'end: finished at\n"
      "iteration 40'. ASM blocks, MACROs, RANDB and RANDR are refused.",
      "Exit status: 0 after the interpretation, 1 compile aborted, 2 usage or\n"
      "file error, 3 a construct the interpreter does not run.",
      std::make_unique<InterpretParser>(&invocation->interpret));
  Add(Command::kHelp, "help", "Describes the tool, or COMMAND and its options.", "",
      std::make_unique<HelpParser>(this, invocation));
}

void CommandLine::Add(Command command, const char* name, const char* description,
                      const char* footer, std::unique_ptr<CommandParser> parser) {
  CLI::App* app = tool_.add_subcommand(name, description);
  app->group("Commands");
  app->footer(footer);
  app->allow_extras();
  parser->Declare(app);
  AddHelpFlag(app);
  commands_.push_back({command, app, std::move(parser)});
}

const CommandLine::Entry* CommandLine::Find(std::string_view name) const {
  for (const Entry& entry : commands_) {
    if (entry.app->get_name() == name) return &entry;
  }
  return nullptr;
}

bool CommandLine::TakesAnyText(const CLI::App* app) const {
  for (const Entry& entry : commands_) {
    if (entry.app == app) return entry.command == Command::kCalc;
  }
  return false;
}

const CommandLine::Entry* CommandLine::Chosen() const {
  for (const Entry& entry : commands_) {
    if (entry.app->parsed()) return &entry;
  }
  return nullptr;
}

// "missing command (equations or run)", naming every command but help.
std::string CommandLine::MissingCommand() const {
  std::vector<std::string> names;
  for (const Entry& entry : commands_) {
    if (entry.command != Command::kHelp) names.push_back(entry.app->get_name());
  }
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
    list += names[i];
  }
  return "missing command (" + list + ")";
}

bool CommandLine::Prepare(const std::vector<std::string>& args, PreparedArguments* prepared,
                          std::string* error) const {
  const CLI::App* app = &tool_;
  std::optional<std::string> problem;  // reported unless help is asked for
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (TakesAnyText(app) && arg != "--" && app->get_option_no_throw(arg) == nullptr) {
      prepared->tail.push_back(arg);
      prepared->tail_in_command = true;
      continue;
    }
    if (arg == "--") {
      prepared->tail.insert(prepared->tail.end(),
                            args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      prepared->tail_in_command = app != &tool_;
      break;
    }
    if (!LooksLikeOption(arg)) {
      const Entry* entry = app == &tool_ ? Find(arg) : nullptr;
      if (entry != nullptr) app = entry->app;
      prepared->options.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const CLI::Option* option = app->get_option_no_throw(name);
    if (option == nullptr) {
      prepared->options.push_back(arg);  // CLI11 leaves it among the extras
    } else if (option->get_items_expected_max() == 0) {
      if (equals == std::string::npos && option->check_name("--help")) {
        // CLI11 stops here; the rest does not matter.
        prepared->options.insert(prepared->options.end(),
                                 args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
        return true;
      }
      if (equals != std::string::npos) {
        if (!problem) problem = "option " + Quoted(name) + " takes no value";
      } else {
        prepared->options.push_back(arg);
      }
    } else if (equals != std::string::npos) {
      prepared->options.push_back(name);
      prepared->options.push_back(arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      prepared->options.push_back(arg);
      prepared->options.push_back(args[++i]);
    } else if (!problem) {
      problem = "option " + Quoted(name) + " needs a value";
    }
  }
  return problem ? Fail(error, *problem) : true;
}

// The tool itself takes no argument but a command's name: what CLI11 left
// over at its level names an unknown option or command.
bool CommandLine::CheckToolArguments(const PreparedArguments& prepared, const Entry* chosen,
                                     std::string* error) const {
  std::vector<std::string> leftover = tool_.remaining();
  if (!prepared.tail_in_command) {
    leftover.insert(leftover.end(), prepared.tail.begin(), prepared.tail.end());
  }
  if (!leftover.empty()) {
    const std::string& first = leftover.front();
    if (LooksLikeOption(first)) {
      return Fail(error, "unknown option " + Quoted(first.substr(0, first.find('='))));
    }
    return Fail(error, "unknown command " + Quoted(first));
  }
  return chosen != nullptr || Fail(error, MissingCommand());
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
  PreparedArguments prepared;
  if (!Prepare(args, &prepared, error)) return false;
  try {
    // CLI11 takes the arguments last first.
    tool_.parse(std::vector<std::string>(prepared.options.rbegin(), prepared.options.rend()));
  } catch (const CLI::CallForHelp&) {
    invocation_->command = Command::kHelp;
    invocation_->help_text = tool_.help();
    return true;
  } catch (const CLI::Error& e) {
    return Fail(error, e.what());
  }
  const Entry* chosen = Chosen();
  if (!CheckToolArguments(prepared, chosen, error)) return false;

  std::vector<std::string> leftover;
  for (const std::string& arg : chosen->app->remaining()) {
    if (LooksLikeOption(arg)) {
      return Fail(error, "unknown option " + Quoted(arg.substr(0, arg.find('='))));
    }
    leftover.push_back(arg);
  }
  if (prepared.tail_in_command) {
    leftover.insert(leftover.end(), prepared.tail.begin(), prepared.tail.end());
  }
  invocation_->command = chosen->command;
  return chosen->parser->Finish(*chosen->app, leftover, error);
}

std::string CommandLine::Help(std::string_view command) const {
  // Not tool_.help(), which describes the command the last parse chose.
  if (command.empty()) {
    return tool_.get_formatter()->make_help(&tool_, kToolName, CLI::AppFormatMode::Normal);
  }
  const Entry* entry = Find(command);
  return entry != nullptr ? entry->app->help(kToolName) : "";
}

bool HelpParser::Finish(const CLI::App& app, const std::vector<std::string>& leftover,
                        std::string* error) {
  const std::vector<std::string> positional =
      Positionals(command_, command_text_, leftover);
  if (positional.size() > 1) {
    return Fail(error, app.get_name() + ": unexpected argument " + Quoted(positional[1]));
  }
  if (positional.empty()) {
    invocation_->help_text = line_->Help("");
    return true;
  }
  invocation_->help_text = positional[0].empty() ? "" : line_->Help(positional[0]);
  return !invocation_->help_text.empty() ||
         Fail(error, "unknown command " + Quoted(positional[0]));
}

}  // namespace

std::string HelpText(std::string_view command) {
  Invocation unused;
  return CommandLine(&unused).Help(command);
}

bool ParseArguments(const std::vector<std::string>& args, Invocation* invocation,
                    std::string* error) {
  *invocation = Invocation();
  return CommandLine(invocation).Parse(args, error);
}

std::string HelpHint(const std::vector<std::string>& args) {
  Invocation unused;
  if (!args.empty() && CommandLine(&unused).HasOwnHelpHint(args[0])) {
    return "Try 'veldorc " + args[0] + " --help'.";
  }
  return "Try 'veldorc --help'.";
}

}  // namespace veldor
