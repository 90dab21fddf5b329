// The Python module `veldor`: the binding of ScriptNet and of the
// Notebook's calculator. It only converts: texts and numbers in, records
// out as Python objects and NumPy arrays. Runs release the interpreter
// lock; a run in the main thread takes it back every few milliseconds to
// let Python look at its signals, so that Ctrl+C ends the run and raises
// KeyboardInterrupt with the net left where the run stopped.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/codes.h"
#include "notebook/evaluator.h"
#include "notebook/notebook_line.h"
#include "python/script_net.h"
#include "session/neuron_coding.h"
#include "session/number_reading.h"
#include "session/random_source.h"

namespace py = pybind11;

namespace veldor {
namespace {

// The ident of the main thread, where Python handles signals.
unsigned long main_thread_ident = 0;

PyObject* compile_error_type = nullptr;

// A Python array that owns |values| without copying them.
template <typename T>
py::array_t<T> ToArray(std::vector<T>&& values, std::vector<py::ssize_t> shape) {
  auto* owned = new std::vector<T>(std::move(values));
  py::capsule free_when_done(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  return py::array_t<T>(shape, owned->data(), free_when_done);
}

// A program's value as Python reads it: int, float or bool, the raw
// activation when the type cannot carry the code, None for an empty
// channel or a neuron no longer in the net.
py::object VariableValue(const VariableReading& reading) {
  if (reading.state != VariableReading::State::kValue) return py::none();
  const extended code = reading.code;
  switch (reading.type) {
    case ValueType::kInteger:
      if (const std::optional<std::int64_t> n = DecodeInt(code)) return py::int_(*n);
      break;
    case ValueType::kReal:
      if (std::isfinite(code)) return py::float_(static_cast<double>(DecodedRealValue(code)));
      break;
    case ValueType::kBoolean:
      if (code == 1.0L) return py::bool_(true);
      if (code == 0.0L) return py::bool_(false);
      break;
    default:
      break;
  }
  return py::float_(static_cast<double>(code));
}

py::dict VariableDict(const std::vector<VariableReading>& readings) {
  py::dict values;
  for (const VariableReading& reading : readings) values[py::str(reading.name)] = VariableValue(reading);
  return values;
}

const char* ReasonOf(RunResult result) {
  switch (result) {
    case RunResult::kEndNeuronFired: return "end";
    case RunResult::kLimitReached: return "limit";
    case RunResult::kBreak: return "stop_if";
    case RunResult::kInterrupted: return "interrupted";
    case RunResult::kBreakpoint: return "breakpoint";
    case RunResult::kStatementStep: return "statement";
    case RunResult::kNotCompiled:
    case RunResult::kPaused: break;
  }
  return "paused";
}

StepperKind StepperNamed(const std::string& name) {
  if (name == "auto") return StepperKind::kAuto;
  if (name == "dense") return StepperKind::kDense;
  if (name == "active") return StepperKind::kActive;
  throw py::value_error("stepper must be 'auto', 'dense' or 'active', not '" + name + "'");
}

// A net's calls come one at a time: a second thread that calls while a run
// goes on gets an error rather than a share of the net.
class NetObject {
 public:
  explicit NetObject(std::unique_ptr<ScriptNet> net) : net_(std::move(net)) {}

  class Use {
   public:
    explicit Use(NetObject& owner) : lock_(owner.busy_, std::try_to_lock) {
      if (!lock_.owns_lock()) throw std::runtime_error("the net is busy in another thread");
    }

   private:
    std::unique_lock<std::mutex> lock_;
  };

  ScriptNet& net() { return *net_; }

 private:
  std::unique_ptr<ScriptNet> net_;
  std::mutex busy_;
};

// What a run's poll does in the main thread: every few milliseconds, with
// the lock taken back, let Python run its signal handlers; an exception
// they raise (KeyboardInterrupt) ends the run and is raised after it.
class SignalPoll {
 public:
  bool operator()() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return false;
    next_ = now + std::chrono::milliseconds(20);
    py::gil_scoped_acquire lock;
    if (PyErr_CheckSignals() == 0) return false;
    PyErr_Fetch(&type_, &value_, &traceback_);
    return true;
  }

  // With the lock held: raises what a handler raised, if it did.
  void RaiseIfCaught() {
    if (!type_) return;
    PyErr_Restore(type_, value_, traceback_);
    type_ = value_ = traceback_ = nullptr;
    throw py::error_already_set();
  }

 private:
  std::chrono::steady_clock::time_point next_{};
  PyObject* type_ = nullptr;
  PyObject* value_ = nullptr;
  PyObject* traceback_ = nullptr;
};

struct PyEnd {
  int iteration = 0;
  std::string reason;
  int line = 0;
  std::string text;

  explicit PyEnd(const RunEnd& end)
      : iteration(end.iteration), reason(ReasonOf(end.result)), line(end.breakpoint_line),
        text(end.text) {}
};

struct PyRun {
  PyEnd end;
  py::dict vars;
  py::array_t<double> trace;
  py::array_t<std::int32_t> iterations;
  std::vector<std::string> watched;
  std::vector<std::string> watched_neurons;
  std::vector<ValueType> types;
  std::vector<std::string> running;

  int ColumnOf(const std::string& name) const {
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (watched[i] == name || watched_neurons[i] == name) return static_cast<int>(i);
    }
    throw py::key_error("'" + name + "' was not watched in this run");
  }

  py::array_t<double> Decoded(const std::string& name) const {
    const int column = ColumnOf(name);
    const auto rows = trace.unchecked<2>();
    std::vector<double> decoded(static_cast<std::size_t>(rows.shape(0)));
    for (py::ssize_t r = 0; r < rows.shape(0); ++r) {
      decoded[r] = DecodedNumber(static_cast<extended>(rows(r, column)), types[column]);
    }
    const auto count = static_cast<py::ssize_t>(decoded.size());
    return ToArray(std::move(decoded), {count});
  }
};

struct PyNeuron {
  std::string name;
  int line;
  std::string construct;
  std::string block;
};

struct PySynapses {
  py::array_t<std::int64_t> targets, sources, seconds;
  py::array_t<double> weights;
  py::array_t<bool> product;
  std::int64_t neurons;
};

std::shared_ptr<NetObject> CompileSource(const std::string& source, int suffix,
                                         bool keep_unused) {
  std::vector<CompileMessage> messages;
  std::unique_ptr<ScriptNet> net;
  {
    py::gil_scoped_release unlocked;
    net = ScriptNet::Compile(source, suffix, keep_unused, &messages);
  }
  if (net) return std::make_shared<NetObject>(std::move(net));
  py::list pairs;
  std::string text = "the program did not compile";
  for (const CompileMessage& m : messages) pairs.append(py::make_tuple(m.line, m.text));
  if (!messages.empty()) text += ": " + messages.front().text;
  py::object error = py::reinterpret_borrow<py::object>(compile_error_type)(text);
  error.attr("messages") = pairs;
  PyErr_SetObject(compile_error_type, error.ptr());
  throw py::error_already_set();
}

std::shared_ptr<NetObject> CompileFile(const std::string& path, int suffix, bool keep_unused) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
    throw py::error_already_set();
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return CompileSource(text, suffix, keep_unused);
}

// The "Stop if" value: a text as veldorc's --stop-if reads it (raw), a
// number in the variable's own terms for a variable, raw for a neuron.
extended StopValue(const ScriptNet& net, const std::string& name, const py::object& value) {
  if (py::isinstance<py::str>(value)) {
    const std::string text = value.cast<std::string>();
    if (const std::optional<extended> read = ReadReal(text, '.')) return *read;
    throw py::value_error("stop_if value '" + text + "' is not a number");
  }
  const double number = value.cast<double>();
  return net.CodeOfVariable(name, number).value_or(static_cast<extended>(number));
}

PyRun RunNet(NetObject& owner, int max_iter, double seed,
             const std::optional<std::uint64_t>& random_state,
             const std::vector<std::string>& inputs,
             const std::vector<std::string>& watch, const std::optional<py::tuple>& stop_if,
             const std::string& stepper, const std::vector<int>& break_lines) {
  const NetObject::Use use(owner);
  ScriptNet& net = owner.net();
  RunRequest request;
  request.max_iter = max_iter;
  request.seed = seed;
  request.random_state = random_state;
  request.inputs = inputs;
  request.watch = watch;
  request.stepper = StepperNamed(stepper);
  request.break_lines = break_lines;
  if (stop_if) {
    if (stop_if->size() != 2) throw py::value_error("stop_if must be (name, value)");
    const std::string name = (*stop_if)[0].cast<std::string>();
    request.stop_neuron = name;
    request.stop_value = StopValue(net, name, (*stop_if)[1]);
  }
  SignalPoll poll;
  if (PyThread_get_thread_ident() == main_thread_ident) request.poll = [&poll] { return poll(); };
  RunRecord record;
  std::string error;
  bool ran;
  {
    py::gil_scoped_release unlocked;
    ran = net.Run(request, &record, &error);
  }
  if (!ran) throw py::value_error(error);
  poll.RaiseIfCaught();
  const auto rows = static_cast<py::ssize_t>(record.iterations.size());
  const auto columns = static_cast<py::ssize_t>(record.watched.size());
  std::vector<std::string> neurons;
  for (const std::string& name : record.watched) neurons.push_back(net.NeuronOf(name));
  return PyRun{PyEnd(record.end),
               VariableDict(record.variables),
               ToArray(std::move(record.trace), {rows, columns}),
               ToArray(std::move(record.iterations), {rows}),
               std::move(record.watched),
               std::move(neurons),
               std::move(record.watched_types),
               std::move(record.running)};
}

PyEnd StepNet(NetObject& owner, std::int64_t n) {
  const NetObject::Use use(owner);
  if (n < 0) throw py::value_error("n must not be negative");
  SignalPoll poll;
  std::function<bool()> polled;
  if (PyThread_get_thread_ident() == main_thread_ident) polled = [&poll] { return poll(); };
  RunEnd end;
  {
    py::gil_scoped_release unlocked;
    end = owner.net().Step(n, polled);
  }
  poll.RaiseIfCaught();
  return PyEnd(end);
}

py::object Synapses(NetObject& owner, bool sparse) {
  const NetObject::Use use(owner);
  SynapseTable table = owner.net().Synapses();
  const auto count = static_cast<py::ssize_t>(table.weights.size());
  py::array_t<bool> product(count);
  auto flags = product.mutable_unchecked<1>();
  for (py::ssize_t i = 0; i < count; ++i) flags(i) = table.products[i] != 0;
  PySynapses s{ToArray(std::move(table.targets), {count}), ToArray(std::move(table.sources), {count}),
               ToArray(std::move(table.seconds), {count}), ToArray(std::move(table.weights), {count}),
               product, table.neurons};
  if (!sparse) return py::cast(s);
  // The plain synapses, row the target and column the source, as the
  // Matrix Market export writes them.
  py::module_ numpy = py::module_::import("numpy");
  py::module_ scipy_sparse = py::module_::import("scipy.sparse");
  py::object plain = numpy.attr("logical_not")(s.product);
  py::object data = s.weights[plain];
  py::object rows = s.targets[plain];
  py::object columns = s.sources[plain];
  return scipy_sparse.attr("csr_matrix")(
      py::make_tuple(data, py::make_tuple(rows, columns)),
      py::arg("shape") = py::make_tuple(table.neurons, table.neurons));
}

void Export(NetObject& owner, const std::string& path, const std::string& format) {
  const NetObject::Use use(owner);
  const std::optional<ExportFormat> chosen = ExportFormatNamed(format);
  if (!chosen) throw py::value_error("format must be 'json', 'dot' or 'mtx', not '" + format + "'");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) owner.net().Export(*chosen, out);
  if (!out || !out.flush()) {
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
    throw py::error_already_set();
  }
}

double Value(NetObject& owner, const std::string& name) {
  const NetObject::Use use(owner);
  if (!owner.net().HasNeuron(name)) throw py::key_error("no neuron named '" + name + "'");
  return static_cast<double>(owner.net().Value(name));
}

void SetValue(NetObject& owner, const std::string& name, double value) {
  const NetObject::Use use(owner);
  if (!owner.net().HasNeuron(name)) throw py::key_error("no neuron named '" + name + "'");
  owner.net().SetValue(name, static_cast<extended>(value));
}

// The calculator's answers, one per line, as veldorc calc prints them; a
// line the calculator has a message about also gives a warning.
std::vector<std::string> Calc(const py::object& lines) {
  std::vector<std::string> texts;
  if (py::isinstance<py::str>(lines)) {
    texts.push_back(lines.cast<std::string>());
  } else {
    texts = lines.cast<std::vector<std::string>>();
  }
  RandomSource random;
  Evaluator evaluator([&random] { return random.Next(); });
  std::vector<std::string> answers;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const NotebookAnswer answered = AnswerLine(evaluator, texts[i]);
    if (answered.message) {
      const std::string warning = "line " + std::to_string(i + 1) + ": " + *answered.message;
      if (PyErr_WarnEx(PyExc_RuntimeWarning, warning.c_str(), 1) != 0) throw py::error_already_set();
    }
    answers.push_back(answered.line.value_or(""));
  }
  return answers;
}

}  // namespace
}  // namespace veldor

PYBIND11_MODULE(veldor, m) {
  using namespace veldor;
  m.doc() = "Compile Veldor programs into nets, run them and read their values and traces.";
  main_thread_ident = py::module_::import("threading")
                          .attr("main_thread")()
                          .attr("ident")
                          .cast<unsigned long>();

  compile_error_type = PyErr_NewExceptionWithDoc(
      "veldor.CompileError",
      "A program did not compile. .messages lists the compiler's messages as\n"
      "(line, text) pairs, each text exactly as the compiler wrote it; line is 0\n"
      "for a message that names none.",
      PyExc_Exception, nullptr);
  m.add_object("CompileError", py::handle(compile_error_type));

  py::class_<PyEnd>(m, "End", "How a run ended.")
      .def_readonly("iteration", &PyEnd::iteration, "The iteration the run reached.")
      .def_readonly("reason", &PyEnd::reason,
                    "'end' (the end neuron fired), 'limit', 'stop_if', 'breakpoint', "
                    "'interrupted' or 'paused' (a step that did not end the run).")
      .def_readonly("line", &PyEnd::line, "The break line that stopped the run; 0 otherwise.")
      .def("__str__", [](const PyEnd& e) { return e.text; },
           "veldorc's end line, e.g. 'end: iteration 57, end neuron fired'.")
      .def("__repr__", [](const PyEnd& e) {
        return "End(iteration=" + std::to_string(e.iteration) + ", reason='" + e.reason + "')";
      });

  py::class_<PyRun>(m, "Run", "What a run left: its end, its variables and its trace.")
      .def_readonly("end", &PyRun::end, "How the run ended (End).")
      .def_readonly("vars", &PyRun::vars,
                    "The program's variables decoded by their types, as veldorc run --vars "
                    "shows them: int, float or bool; None for an empty channel or a variable "
                    "whose neuron was removed as unused.")
      .def_readonly("trace", &PyRun::trace,
                    "The raw activations of the watched neurons, float64, one row per "
                    "iteration from 1 and one column per watched name.")
      .def_readonly("iterations", &PyRun::iterations, "The iteration of each trace row.")
      .def_readonly("watched", &PyRun::watched, "The watched names, the trace's columns.")
      .def_readonly("running", &PyRun::running,
                    "After a limit or an interrupt, the statements still running, innermost "
                    "first, as veldorc run --why prints them; empty otherwise.")
      .def("decoded", &PyRun::Decoded, py::arg("name"),
           "The trace column of the watched |name| decoded by the type of what its neuron "
           "carries; NaN where it carries no number.");

  py::class_<PyNeuron>(m, "Neuron", "One neuron of a net.")
      .def_readonly("name", &PyNeuron::name, "The neuron's name.")
      .def_readonly("line", &PyNeuron::line,
                    "The source line of the statement that made it; 0 when unknown.")
      .def_readonly("construct", &PyNeuron::construct,
                    "What made it: 'assignment', 'SEQ', 'variable', ...; '' for none.")
      .def_readonly("block", &PyNeuron::block, "The construct's block prefix or symbol key.")
      .def("__iter__", [](const PyNeuron& n) {
        return py::iter(py::make_tuple(n.name, n.line, n.construct));
      }, "Unpacks as (name, line, construct).")
      .def("__repr__", [](const PyNeuron& n) {
        return "Neuron('" + n.name + "', line=" + std::to_string(n.line) + ", construct='" +
               n.construct + "')";
      });

  py::class_<PySynapses>(m, "Synapses",
                         "A net's synapses as arrays, one entry per synapse; neurons are "
                         "numbered from 0 in list order.")
      .def_readonly("targets", &PySynapses::targets, "Each synapse's target neuron.")
      .def_readonly("sources", &PySynapses::sources, "Each synapse's source neuron.")
      .def_readonly("seconds", &PySynapses::seconds,
                    "A product synapse's second factor; -1 for a plain synapse.")
      .def_readonly("weights", &PySynapses::weights, "Each synapse's weight.")
      .def_readonly("product", &PySynapses::product, "True for a product synapse.")
      .def_readonly("neurons", &PySynapses::neurons, "The number of neurons.")
      .def("__len__", [](const PySynapses& s) { return s.weights.size(); },
           "The number of synapses.");

  py::class_<LineCost>(m, "LineCost", "What one source line costs in the net.")
      .def_readonly("line", &LineCost::line, "The source line; 0 for neurons no statement made.")
      .def_readonly("neurons", &LineCost::neurons, "The neurons the line's statement made.")
      .def_readonly("synapses", &LineCost::synapses, "Those leaving the line's neurons.")
      .def_readonly("kinds", &LineCost::kinds, "The construct kinds of the line's neurons.")
      .def("__repr__", [](const LineCost& c) {
        return "LineCost(line=" + std::to_string(c.line) + ", neurons=" +
               std::to_string(c.neurons) + ", synapses=" + std::to_string(c.synapses) + ")";
      });

  py::class_<NetObject, std::shared_ptr<NetObject>>(
      m, "Net",
      "A compiled program. Names given to its methods are neuron names or variables of\n"
      "the main program ('sum', 'table[2]'), which stand for their neurons.")
      .def("__len__", [](NetObject& o) { const NetObject::Use use(o); return o.net().size(); },
           "The number of neurons.")
      .def_property_readonly("synapse_count", [](NetObject& o) {
        const NetObject::Use use(o);
        return o.net().synapse_count();
      }, "The number of synapses.")
      .def_property_readonly("neurons", [](NetObject& o) {
        const NetObject::Use use(o);
        std::vector<PyNeuron> neurons;
        for (NeuronRecord& r : o.net().Neurons()) {
          neurons.push_back({std::move(r.name), r.line, std::move(r.construct), std::move(r.block)});
        }
        return neurons;
      }, "The neurons in list order (Neuron: name, line, construct).")
      .def("synapses", &Synapses, py::arg("sparse") = false,
           "The synapses as NumPy arrays (Synapses); with sparse=True the plain synapses as a "
           "scipy.sparse CSR matrix, row the target and column the source.")
      .def("equations", [](NetObject& o) {
        const NetObject::Use use(o);
        return o.net().Equations();
      }, "The equation listing, one line per neuron, as veldorc equations prints it.")
      .def("cost", [](NetObject& o) {
        const NetObject::Use use(o);
        return o.net().Cost().lines;
      }, "The cost of each source line (LineCost), by line, as veldorc cost counts it.")
      .def("export", &Export, py::arg("path"), py::arg("format") = "json",
           "Writes the net to |path| as 'json', 'dot' or 'mtx', as veldorc export does.")
      .def("run", &RunNet, py::arg("max_iter") = 10000, py::kw_only(), py::arg("seed") = 0.987,
           py::arg("random_state") = py::none(),
           py::arg("inputs") = std::vector<std::string>{},
           py::arg("watch") = std::vector<std::string>{}, py::arg("stop_if") = py::none(),
           py::arg("stepper") = "auto", py::arg("break_lines") = std::vector<int>{},
           "Runs the program from its start, as veldorc run does, and returns a Run.\n"
           "seed: GuessR's value at the start; random_state: an int the random generator\n"
           "restarts from, for runs whose draws differ (None: its fixed start, as veldorc);\n"
           "inputs: 'Uk:START:CYCLE:VALUE' texts; watch: the names whose activations the\n"
           "trace records; stop_if: (name, value), the run stops when the name holds the\n"
           "value after an iteration (a variable's value in its own terms, a neuron's raw,\n"
           "a text as veldorc --stop-if reads it); stepper: 'auto', 'dense' or 'active';\n"
           "break_lines: source lines whose statements stop the run when they start.\n"
           "The interpreter lock is released while the net runs; Ctrl+C ends the run and\n"
           "raises KeyboardInterrupt, leaving the net where it stopped.")
      .def("step", &StepNet, py::arg("n") = 1,
           "Goes on with the current run for n iterations or until it ends and returns its "
           "End; a fresh net, or one whose run ended, starts a new run first. Ctrl+C ends "
           "it as it ends a run.")
      .def("value", &Value, py::arg("name"),
           "The raw activation of the neuron |name| stands for.")
      .def("set_value", &SetValue, py::arg("name"), py::arg("x"),
           "Sets the raw activation of the neuron |name| stands for.")
      .def("reset", [](NetObject& o) {
        const NetObject::Use use(o);
        o.net().Reset();
      }, "Back to the start of a run: values reset, start neuron set, iteration 1.")
      .def_property_readonly("iteration", [](NetObject& o) {
        const NetObject::Use use(o);
        return o.net().iteration();
      }, "The iteration the current run has reached; 0 before any.")
      .def_property_readonly("vars", [](NetObject& o) {
        const NetObject::Use use(o);
        return VariableDict(o.net().Variables());
      }, "The variables as the net holds them now, decoded as Run.vars.");

  m.def("compile", &CompileSource, py::arg("source"), py::kw_only(), py::arg("suffix") = 0,
        py::arg("keep_unused") = false,
        "Compiles the program text |source| into a Net; raises CompileError when it is "
        "not accepted. suffix starts the block numbering, keep_unused keeps unused neurons.");
  m.def("compile_file", &CompileFile, py::arg("path"), py::kw_only(), py::arg("suffix") = 0,
        py::arg("keep_unused") = false, "compile() of the program in the file |path|.");
  m.def("calc", &Calc, py::arg("lines"),
        "Evaluates lines with the Notebook's calculator, whose $a to $z carry over from line "
        "to line, and returns one answer per line as veldorc calc prints it; a line the "
        "calculator has a message about also gives a RuntimeWarning.");
}
