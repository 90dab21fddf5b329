#include "interpreter/evaluator.h"

#include <algorithm>
#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <queue>
#include <utility>

#include "interpreter/code_arithmetic.h"

namespace veldor {
namespace {

// A coroutine that a process runs or awaits: started by its awaiter (or by
// the scheduler for a process's root), it resumes its awaiter when done.
// Destroying it destroys the frames it is suspended in, awaited ones
// included, so killing a process runs the destructors of everything it
// holds (a lock, a function's token).
class Task {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    extended value = 0;

    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        const std::coroutine_handle<> next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_value(extended v) { value = v; }
    void unhandled_exception() { std::terminate(); }
  };

  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  bool done() const { return !handle_ || handle_.done(); }
  std::coroutine_handle<promise_type> handle() const { return handle_; }

  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) noexcept {
    handle_.promise().continuation = awaiter;
    return handle_;
  }
  extended await_resume() const noexcept { return handle_.promise().value; }

 private:
  std::coroutine_handle<promise_type> handle_;
};

struct Process {
  Task root;
  std::coroutine_handle<> resume;
  int parent = -1;
  std::vector<int> children;
  bool alive = true;
  std::uint64_t generation = 0;
  std::function<void()> on_done;
};

enum class Command { kNone, kBodyDone, kFinish, kRetry, kReset };

struct ScopeRun {
  bool running = false;
  int owner = -1;
  int body = -1;
  Command command = Command::kNone;
  int out_delay = 1;
  extended result = 0;
  std::vector<int> extras;
};

struct Token {
  bool held = false;
  std::deque<int> waiters;
};

struct ChannelRun {
  bool full = false;
  std::int64_t ready_at = 0;
  std::vector<int> senders;
  std::vector<int> receivers;
};

struct LoopRun {
  int owner = -1;
  int body = -1;
  bool broken = false;
};

struct Event {
  std::int64_t time;
  std::uint64_t order;
  int process;
  std::uint64_t generation;
  int action;  // index into the pending actions, or -1 for a process
  // At one iteration the actions (resets, exceptions, hand-overs) come
  // before the processes: a reset stops what would act in its iteration.
  bool operator>(const Event& other) const {
    if (time != other.time) return time > other.time;
    if ((action >= 0) != (other.action >= 0)) return action < 0;
    return order > other.order;
  }
};

}  // namespace

class Evaluator {
 public:
  Evaluator(const ProgramTree& tree, const std::vector<int>& choices,
            const EvaluationLimits& limits, const InputFeed* inputs)
      : tree_(tree), choices_(choices), limits_(limits), inputs_(inputs) {
    slots_.assign(static_cast<std::size_t>(tree.slot_count), 0);
    for (const auto& [slot, code] : tree.constant_codes) slots_[slot] = code;
    scopes_.resize(tree.scopes.size());
    channels_.resize(tree.variables.size());
    locks_.resize(tree.locks.size());
    function_tokens_.resize(tree.functions.size());
    loops_.resize(tree.stmts.size());
    guard_running_.assign(tree.stmts.size(), -1);
    guard_waiters_.resize(tree.variables.size());
    has_call_.assign(tree.exprs.size(), false);
    for (std::size_t e = 0; e < tree.exprs.size(); ++e) {
      const Expr& x = tree.exprs[e];
      bool call = x.kind == ExprKind::kCall;
      for (const int operand : x.operands) {
        if (operand >= 0 && has_call_[operand]) call = true;
      }
      has_call_[e] = call;
    }
  }

  ~Evaluator() {
    // Frames are destroyed children first, so that no destructor finds a
    // process it refers to gone before it.
    for (std::size_t p = processes_.size(); p-- > 0;) {
      if (processes_[p]) processes_[p]->root.Reset();
    }
  }

  EvaluationResult Run() {
    const int main = Spawn(MainProcess(), -1, 0);
    processes_[main]->on_done = [this] { finished_ = true; };
    ScheduleFeeder(0);
    EvaluationResult result;
    result.end = Loop();
    result.iteration = now_;
    result.slots = slots_;
    result.channel_full.resize(channels_.size());
    for (std::size_t v = 0; v < channels_.size(); ++v) result.channel_full[v] = channels_[v].full;
    return result;
  }

 private:
  // --- the clock and the processes -----------------------------------------

  EvaluationEnd Loop() {
    while (!queue_.empty()) {
      if (finished_) return EvaluationEnd::kFinished;
      const Event event = queue_.top();
      queue_.pop();
      if (event.time > limits_.max_iterations) {
        now_ = limits_.max_iterations;
        return EvaluationEnd::kTimeLimit;
      }
      if (++actions_ > limits_.max_actions) return EvaluationEnd::kActionLimit;
      now_ = std::max(now_, event.time);
      if (event.action >= 0) {
        std::function<void()> action = std::move(actions_pending_[event.action]);
        free_actions_.push_back(event.action);
        action();
        continue;
      }
      Process* p = processes_[event.process].get();
      if (!p || !p->alive || p->generation != event.generation) continue;
      current_ = event.process;
      const std::coroutine_handle<> h = std::exchange(p->resume, {});
      if (h) h.resume();
      current_ = -1;
      p = processes_[event.process].get();
      if (p && p->alive && p->root.done()) Complete(event.process);
    }
    return finished_ ? EvaluationEnd::kFinished : EvaluationEnd::kBlocked;
  }

  void Complete(int pid) {
    Process& p = *processes_[pid];
    p.alive = false;
    ++p.generation;
    for (const int child : p.children) {
      if (processes_[child] && processes_[child]->alive) processes_[child]->parent = -1;
    }
    p.children.clear();
    Detach(pid);
    std::function<void()> done = std::move(p.on_done);
    if (done) done();
    processes_[pid].reset();
  }

  void Detach(int pid) {
    const int parent = processes_[pid]->parent;
    if (parent < 0 || !processes_[parent]) return;
    std::vector<int>& siblings = processes_[parent]->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), pid), siblings.end());
  }

  // Starts |task| as a process, child of |parent|, running from |start|.
  int Spawn(Task task, int parent, std::int64_t start) {
    auto process = std::make_unique<Process>();
    process->resume = task.handle();
    process->root = std::move(task);
    process->parent = parent;
    processes_.push_back(std::move(process));
    const int pid = static_cast<int>(processes_.size()) - 1;
    if (parent >= 0) processes_[parent]->children.push_back(pid);
    ScheduleProcess(pid, start);
    return pid;
  }

  void Kill(int pid) {
    if (!Alive(pid)) return;
    Process& p = *processes_[pid];
    p.alive = false;
    ++p.generation;
    const std::vector<int> children = std::move(p.children);
    for (const int child : children) Kill(child);
    Detach(pid);
    p.on_done = nullptr;
    p.root.Reset();
    processes_[pid].reset();
  }

  void ScheduleProcess(int pid, std::int64_t time) {
    queue_.push(Event{std::max(time, now_), order_++, pid, processes_[pid]->generation, -1});
  }

  void At(std::int64_t time, std::function<void()> action) {
    int slot;
    if (!free_actions_.empty()) {
      slot = free_actions_.back();
      free_actions_.pop_back();
      actions_pending_[slot] = std::move(action);
    } else {
      slot = static_cast<int>(actions_pending_.size());
      actions_pending_.push_back(std::move(action));
    }
    queue_.push(Event{std::max(time, now_), order_++, -1, 0, slot});
  }

  void Wake(int pid, std::int64_t time) {
    if (pid < 0 || !processes_[pid] || !processes_[pid]->alive) return;
    if (!processes_[pid]->resume) return;
    ScheduleProcess(pid, time);
  }

  bool Alive(int pid) const { return pid >= 0 && processes_[pid] && processes_[pid]->alive; }

  // co_await Sleep(n): the process goes on n iterations later.
  struct Sleep {
    Evaluator* e;
    std::int64_t iterations;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
      e->processes_[e->current_]->resume = h;
      e->ScheduleProcess(e->current_, e->now_ + iterations);
    }
    void await_resume() const noexcept {}
  };
  // co_await Park(): the process waits until someone wakes it.
  struct Park {
    Evaluator* e;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
      e->processes_[e->current_]->resume = h;
    }
    void await_resume() const noexcept {}
  };
  Sleep After(std::int64_t n) { return Sleep{this, n}; }
  Park Parked() { return Park{this}; }

  // --- storage --------------------------------------------------------------

  extended Read(int variable) const {
    if (variable < 0) return 0;
    return slots_[tree_.variables[variable].first_slot];
  }
  void Write(int variable, extended code) {
    if (variable < 0) return;
    slots_[tree_.variables[variable].first_slot] = code;
  }
  // The element |index| (from 1) of |array| as a computed index reads it:
  // 0 and below read nothing, beyond the size the last element.
  // A computed index whose code is 0 (the lowest integer, also what a
  // variable never written holds) never fires the array's access: the
  // statement that asks waits for ever.
  int ComputedSlot(int array, extended index_code) const {
    if (index_code == 0) stalled_ = true;
    return ElementSlot(array, IntegerOfCode(index_code));
  }
  int ElementSlot(int array, std::int64_t index) const {
    const Variable& v = tree_.variables[array];
    if (index <= 0 || v.elements <= 0) return -1;
    return v.first_slot + static_cast<int>(std::min<std::int64_t>(index, v.elements) - 1);
  }

  extended Pure(int e) const {
    const Expr& x = tree_.exprs[e];
    switch (x.kind) {
      case ExprKind::kLiteral: return x.code;
      case ExprKind::kVariable: return Read(x.variable);
      case ExprKind::kConstElement: {
        if (x.variable < 0) return 0;
        const Variable& v = tree_.variables[x.variable];
        if (x.index < 1 || x.index > v.elements) return 0;
        return slots_[v.first_slot + x.index - 1];
      }
      case ExprKind::kElement: {
        if (x.variable < 0) return 0;
        const int slot = ComputedSlot(x.variable, Pure(x.operands[0]));
        return slot < 0 ? 0 : slots_[slot];
      }
      case ExprKind::kUnary: return ApplyUnary(static_cast<UnaryOp>(x.op), Pure(x.operands[0]));
      case ExprKind::kBinary:
        return ApplyBinary(static_cast<BinaryOp>(x.op), FrameOperand(x.operands[0]),
                           FrameOperand(x.operands[1]));
      case ExprKind::kIsEmpty:
        return x.variable >= 0 && !channels_[x.variable].full ? 1 : 0;
      case ExprKind::kBusy: return GuardFree(x.variable) ? 1 : 0;
      case ExprKind::kCall: return 0;
    }
    return 0;
  }

  // An operand as a two-operand frame latches it.
  extended FrameOperand(int e) const {
    return tree_.exprs[e].idle_nonzero ? 1.0L : Pure(e);
  }

  // An expression with calls in it: the calls run in turn, left to right.
  Task Value(int e) {
    const Expr& x = tree_.exprs[e];
    switch (x.kind) {
      case ExprKind::kCall: co_return co_await RunCall(x.call);
      case ExprKind::kElement: {
        const extended index = co_await Value(x.operands[0]);
        const int slot = ComputedSlot(x.variable, index);
        co_return slot < 0 ? 0 : slots_[slot];
      }
      case ExprKind::kUnary:
        co_return ApplyUnary(static_cast<UnaryOp>(x.op), co_await Value(x.operands[0]));
      case ExprKind::kBinary: {
        extended left = co_await Value(x.operands[0]);
        extended right = co_await Value(x.operands[1]);
        if (tree_.exprs[x.operands[0]].idle_nonzero) left = 1;
        if (tree_.exprs[x.operands[1]].idle_nonzero) right = 1;
        co_return ApplyBinary(static_cast<BinaryOp>(x.op), left, right);
      }
      default: co_return Pure(e);
    }
  }

  // Evaluates |e| and lets its latency pass.
  Task Evaluate(int e) {
    if (e < 0) co_return 0;
    if (!has_call_[e]) {
      const extended v = Pure(e);
      if (TakeStall()) co_await Forever();
      co_await After(tree_.exprs[e].latency);
      co_return v;
    }
    const extended v = co_await Value(e);
    if (TakeStall()) co_await Forever();
    co_await After(1);
    co_return v;
  }

  bool TakeStall() { return std::exchange(stalled_, false); }

  // --- statements ------------------------------------------------------------

  Task MainProcess() {
    co_await After(1);
    co_await Exec(tree_.main);
    co_return 0;
  }

  Task Forever() {
    for (;;) co_await Parked();
  }

  bool MakesBlock(int s) const { return s > 0 && tree_.stmts[s].kind != StmtKind::kEmpty; }
  bool IsCompound(int s) const {
    if (s <= 0) return false;
    const StmtKind kind = tree_.stmts[s].kind;
    return kind == StmtKind::kSeq || kind == StmtKind::kPar || kind == StmtKind::kChoose ||
           kind == StmtKind::kLock;
  }

  Task Exec(int s) {
    const Stmt& st = tree_.stmts[s];
    switch (st.kind) {
      case StmtKind::kEmpty: co_return 0;
      case StmtKind::kSkip: co_await After(1); co_return 0;
      case StmtKind::kStop: co_await Forever(); co_return 0;
      case StmtKind::kAssign: {
        // The target is cleared one iteration before the value arrives, so
        // a reset in between leaves it at 0, as in the net.
        const extended v = co_await Evaluate(st.expr);
        Write(st.variable, 0);
        co_await After(1);
        Write(st.variable, v);
        co_await After(1);
        co_return 0;
      }
      case StmtKind::kElementAssign: {
        const extended index = co_await Evaluate(st.expr);
        const extended v = co_await Evaluate(st.expr2);
        co_await After(3);
        const int slot = st.variable >= 0 ? ComputedSlot(st.variable, index) : -1;
        if (TakeStall()) co_await Forever();
        if (slot >= 0) slots_[slot] = v;
        co_await After(2);
        co_return 0;
      }
      case StmtKind::kSeq:
      case StmtKind::kPar:
      case StmtKind::kChoose:
      case StmtKind::kLock: co_await RunScope(s); co_return 0;
      case StmtKind::kIf: {
        const extended c = co_await Evaluate(st.expr);
        const int branch = c == 1.0L ? st.children[0] : st.children[1];
        if (c != 1.0L && c != 0.0L) co_await Forever();
        if (!MakesBlock(branch)) {
          // An empty branch ends the IF at once.
          co_await After(1);
          co_return 0;
        }
        co_await After(3);
        co_await ExecNested(branch);
        co_await After(1);
        co_return 0;
      }
      case StmtKind::kWhile:
      case StmtKind::kRepeat: co_await RunLoop(s); co_return 0;
      case StmtKind::kBreak: {
        const int loop = st.loop;
        const int scope = st.scope;
        At(now_ + 1, [this, loop] { BreakLoop(loop); });
        At(now_ + 1, [this, scope] { Deliver(scope, Command::kReset, 0, 0); });
        co_await Forever();
        co_return 0;
      }
      case StmtKind::kContinue: {
        const int scope = st.scope;
        At(now_ + 1, [this, scope] { Deliver(scope, Command::kFinish, 0, 0); });
        co_await Forever();
        co_return 0;
      }
      case StmtKind::kSend: co_await RunSend(st); co_return 0;
      case StmtKind::kReceive: co_await RunReceive(st); co_return 0;
      case StmtKind::kDelay: {
        const std::int64_t t = IntegerOfCode(Read(st.variable));
        co_await After(std::max<std::int64_t>(4, t));
        co_await ExecNested(st.children[0]);
        co_await After(1);
        co_return 0;
      }
      case StmtKind::kCycle: co_await RunCycle(st); co_return 0;
      case StmtKind::kTry: co_await RunTry(st); co_return 0;
      case StmtKind::kStart: StartGuard(st.variable); co_await After(1); co_return 0;
      case StmtKind::kWait: co_await RunWait(st.variable); co_return 0;
      case StmtKind::kGuard: co_await After(1); co_return 0;
      case StmtKind::kRetry:
      case StmtKind::kAbort:
      case StmtKind::kReset: ScopeControl(st); co_await Forever(); co_return 0;
      case StmtKind::kReturn: {
        const int scope = st.scope;
        const extended v = Read(st.variable);
        if (scope > 0 && !tree_.scopes[scope].is_function) {
          At(now_ + 2, [this, scope, v] { Deliver(scope, Command::kFinish, 1, v); });
        }
        co_await Forever();
        co_return 0;
      }
      case StmtKind::kRaise:
        // Outside a sequence a RAISE has no Out: what waits for it waits on.
        Raise(st.signal);
        co_await Forever();
        co_return 0;
      case StmtKind::kCall: co_await RunCall(st.call); co_return 0;
    }
    co_return 0;
  }

  // A statement that a construct runs as its part (a branch, a body): as
  // Exec, except that a RAISE there never finishes either.
  Task ExecNested(int s) { co_await Exec(s); co_return 0; }

  void Raise(int signal) {
    if (signal < 0) return;
    At(now_ + 1, [this, signal] { Fire(signal); });
  }

  // A sequence of statements; a RAISE starts together with the statement
  // after it.
  Task RunSequence(const std::vector<int>& statements) {
    bool after_statement = false;
    for (const int s : statements) {
      if (!MakesBlock(s)) continue;
      if (after_statement) co_await After(1);
      after_statement = tree_.stmts[s].kind != StmtKind::kRaise;
      if (!after_statement) {
        Raise(tree_.stmts[s].signal);
        continue;
      }
      co_await Exec(s);
    }
    co_return 0;
  }

  Task RunPar(int s) {
    const Stmt& st = tree_.stmts[s];
    int waiting = 0;
    const int self = current_;
    for (const int branch : st.children) {
      if (!MakesBlock(branch)) continue;
      if (tree_.stmts[branch].kind == StmtKind::kRaise) {
        Raise(tree_.stmts[branch].signal);
        continue;
      }
      ++waiting;
    }
    if (waiting == 0) co_return 0;
    const auto remaining = std::make_shared<int>(waiting);
    for (const int branch : st.children) {
      if (!MakesBlock(branch) || tree_.stmts[branch].kind == StmtKind::kRaise) continue;
      const int pid = Spawn(ExecNested(branch), self, now_);
      processes_[pid]->on_done = [this, remaining, self] {
        if (--*remaining == 0) Wake(self, now_);
      };
    }
    co_await Parked();
    co_await After(2);
    co_return 0;
  }

  Task RunChoice(int s) {
    const Stmt& st = tree_.stmts[s];
    std::vector<int> alternatives;
    for (const int a : st.children) {
      if (MakesBlock(a)) alternatives.push_back(a);
    }
    if (alternatives.empty()) co_return 0;
    std::size_t pick = 0;
    if (next_choice_ < choices_.size()) {
      const int k = choices_[next_choice_++];
      if (k >= 1 && k <= static_cast<int>(alternatives.size())) pick = k - 1;
    }
    co_await After(2);
    co_await ExecNested(alternatives[pick]);
    co_return 0;
  }

  Task Body(int s) {
    const Stmt& st = tree_.stmts[s];
    switch (st.kind) {
      case StmtKind::kPar: co_await RunPar(s); break;
      case StmtKind::kChoose: co_await RunChoice(s); break;
      default: co_await RunSequence(st.children); break;
    }
    co_return 0;
  }

  // Holds a token (a lock's, a function's) and gives it back however the
  // frame holding it ends.
  struct TokenHold {
    Evaluator* e = nullptr;
    Token* token = nullptr;
    ~TokenHold() {
      if (token) e->ReleaseToken(*token);
    }
  };

  Task Acquire(Token& token) {
    if (!token.held) {
      token.held = true;
      co_return 0;
    }
    token.waiters.push_back(current_);
    co_await Parked();
    co_return 0;
  }

  void ReleaseToken(Token& token) {
    while (!token.waiters.empty()) {
      const int next = token.waiters.front();
      token.waiters.pop_front();
      if (Alive(next)) {
        Wake(next, now_ + 1);
        return;
      }
    }
    token.held = false;
  }

  // A SEQ, PAR, CHOOSE or LOCK: its body runs as a process of its own, so
  // that RESET, ABORT, RETRY, CONTINUE, RETURN and handlers can stop it from
  // wherever they are.
  Task RunScope(int s) {
    const Stmt& st = tree_.stmts[s];
    ScopeRun& scope = scopes_[st.scope];
    TokenHold hold{this, nullptr};
    for (;;) {
      if (st.kind == StmtKind::kLock) {
        co_await Acquire(locks_[st.lock]);
        hold.token = &locks_[st.lock];
        co_await After(1);
      }
      scope.running = true;
      scope.owner = current_;
      scope.command = Command::kNone;
      scope.result = 0;
      const int scope_id = st.scope;
      scope.body = Spawn(Body(s), current_, now_ + 1);
      processes_[scope.body]->on_done = [this, scope_id] {
        Deliver(scope_id, Command::kBodyDone, 1, 0);
      };
      co_await Parked();
      Command command = scope.command;
      if (command == Command::kReset || command == Command::kRetry) {
        // A LOCK stopped by a reset gives its lock back.
        if (hold.token) ReleaseToken(*std::exchange(hold.token, nullptr));
      }
      while (command == Command::kReset) {
        co_await Parked();
        command = scope.command;
      }
      scope.running = command == Command::kRetry;
      if (command == Command::kRetry) {
        co_await After(1);
        continue;
      }
      co_await After(scope.out_delay);
      scope.running = false;
      co_return scope.result;
    }
  }

  // A command reaches a scope: its body ends, or a statement or handler acts
  // on it. The root block has no Abort and no Retry; a RESET of it stops
  // the whole program.
  void Deliver(int scope_id, Command command, int out_delay, extended result) {
    if (scope_id < 0) return;
    if (scope_id == 0) {
      if (command == Command::kFinish) finished_ = true;
      if (command == Command::kReset) ResetEverything();
      return;
    }
    ScopeRun& scope = scopes_[scope_id];
    if (command != Command::kBodyDone) ResetScope(scope_id);
    if (!scope.running || !Alive(scope.owner)) return;
    if (tree_.scopes[scope_id].is_function) {
      if (command == Command::kFinish || command == Command::kRetry) return;
    }
    scope.command = command;
    scope.out_delay = out_delay;
    if (command == Command::kFinish) scope.result = result;
    Wake(scope.owner, now_);
  }

  // Stops everything inside |scope_id| and clears its variables, as its
  // Reset neuron does, and so for every scope inside it.
  void ResetScope(int scope_id) {
    ScopeRun& scope = scopes_[scope_id];
    Kill(scope.body);
    scope.body = -1;
    for (const int extra : scope.extras) Kill(extra);
    scope.extras.clear();
    for (const int v : tree_.scopes[scope_id].variables) ClearVariable(v);
    for (const int inner : tree_.scopes[scope_id].children) {
      if (tree_.scopes[inner].is_function) continue;
      scopes_[inner].running = false;
      ResetScope(inner);
    }
  }

  void ResetEverything() {
    for (int p = 0; p < static_cast<int>(processes_.size()); ++p) Kill(p);
    for (const int v : tree_.scopes[0].variables) ClearVariable(v);
  }

  void ClearVariable(int v) {
    const Variable& var = tree_.variables[v];
    const std::int64_t n = var.elements > 0 ? var.elements : 1;
    std::fill(slots_.begin() + var.first_slot, slots_.begin() + var.first_slot + n, 0);
    if (var.type == ValueType::kChannel) channels_[v].full = false;
  }

  void ScopeControl(const Stmt& st) {
    const int scope = st.scope;
    if (st.kind == StmtKind::kReset) {
      At(now_ + 1, [this, scope] { Deliver(scope, Command::kReset, 0, 0); });
      return;
    }
    if (scope == 0 || tree_.scopes[scope].is_function) {
      // No Abort or Retry there: only the resets of the scopes between.
      if (!st.inner_scopes.empty()) {
        const int outermost = st.inner_scopes.back();
        At(now_ + 1, [this, outermost] { Deliver(outermost, Command::kReset, 0, 0); });
      }
      return;
    }
    const Command command = st.kind == StmtKind::kAbort ? Command::kFinish : Command::kRetry;
    At(now_ + 2, [this, scope, command] { Deliver(scope, command, 1, 0); });
  }

  // --- exceptions -------------------------------------------------------------

  void Fire(int signal_id) {
    const Signal& signal = tree_.signals[signal_id];
    for (const ExceptionHandler& h : signal.handlers) {
      const int scope = h.scope;
      const int pid = Spawn(ExecNested(h.statement), -1, now_ + 1);
      processes_[pid]->on_done = [this, scope] {
        At(now_ + 1, [this, scope] { Deliver(scope, Command::kReset, 0, 0); });
      };
      if (scope > 0) scopes_[scope].extras.push_back(pid);
    }
    if (signal.passes_to >= 0) {
      const int outer = signal.passes_to;
      At(now_ + 1, [this, outer] { Fire(outer); });
      if (signal.resets_scope) {
        const int scope = signal.scope;
        At(now_ + 1, [this, scope] { Deliver(scope, Command::kReset, 0, 0); });
      }
    }
  }

  // --- loops --------------------------------------------------------------------

  Task RunLoop(int s) {
    const Stmt& st = tree_.stmts[s];
    LoopRun& loop = loops_[s];
    loop.owner = current_;
    loop.broken = false;
    const int body = st.children[0];
    const bool is_while = st.kind == StmtKind::kWhile;
    for (;;) {
      if (is_while) {
        const extended c = co_await Evaluate(st.expr);
        if (c == 0.0L) break;
        if (c != 1.0L) co_await Forever();
        co_await After(2);
      }
      if (!MakesBlock(body)) co_await Forever();
      loop.body = Spawn(ExecNested(body), current_, now_ + 1);
      const int self = current_;
      processes_[loop.body]->on_done = [this, self] { Wake(self, now_); };
      co_await Parked();
      loop.body = -1;
      if (loop.broken) co_return 0;
      co_await After(1);
      if (!is_while) {
        const extended c = co_await Evaluate(st.expr);
        if (c == 1.0L) break;
        if (c != 0.0L) co_await Forever();
      }
    }
    co_await After(1);
    co_return 0;
  }

  void BreakLoop(int loop_stmt) {
    if (loop_stmt < 0) return;
    LoopRun& loop = loops_[loop_stmt];
    if (!Alive(loop.owner) || loop.body < 0) return;
    Kill(loop.body);
    loop.body = -1;
    loop.broken = true;
    Wake(loop.owner, now_);
  }

  // --- channels ----------------------------------------------------------------

  Task RunSend(const Stmt& st) {
    if (st.channel < 0) co_await Forever();
    ChannelRun& c = channels_[st.channel];
    co_await After(1);
    while (c.full) {
      c.senders.push_back(current_);
      co_await Parked();
    }
    c.full = true;
    Write(st.channel, Read(st.variable));
    c.ready_at = now_ + 2;
    WakeAll(c.receivers, c.ready_at);
    co_await After(1);
    co_return 0;
  }

  Task RunReceive(const Stmt& st) {
    if (st.channel < 0) co_await Forever();
    ChannelRun& c = channels_[st.channel];
    co_await After(1);
    for (;;) {
      if (c.full && now_ >= c.ready_at) break;
      if (c.full) {
        co_await After(c.ready_at - now_);
        continue;
      }
      c.receivers.push_back(current_);
      co_await Parked();
    }
    c.full = false;
    const extended v = Read(st.channel);
    WakeAll(c.senders, now_ + 1);
    if (IsInputChannel(st.channel)) ScheduleFeeder(now_ + 1);
    co_await After(1);
    Write(st.variable, v);
    co_return 0;
  }

  void WakeAll(std::vector<int>& waiters, std::int64_t time) {
    std::vector<int> woken = std::move(waiters);
    waiters.clear();
    for (const int pid : woken) Wake(pid, time);
  }

  // --- inputs ------------------------------------------------------------------

  bool IsInputChannel(int variable) const {
    return variable >= 0 && variable < tree_.input_channels;
  }

  void ScheduleFeeder(std::int64_t from) {
    if (!inputs_ || tree_.input_channels <= 0) return;
    const std::int64_t due = inputs_->next_due(std::max(from, fed_through_ + 1));
    if (due < 0 || due > limits_.max_iterations) return;
    if (due <= feeder_at_ && feeder_at_ > fed_through_) return;
    feeder_at_ = due;
    At(due, [this, due] { FeedAt(due); });
  }

  void FeedAt(std::int64_t iteration) {
    if (iteration <= fed_through_) return;
    fed_through_ = iteration;
    std::vector<bool> empty(static_cast<std::size_t>(tree_.input_channels));
    for (int k = 0; k < tree_.input_channels; ++k) empty[k] = !channels_[k].full;
    std::vector<std::pair<int, extended>> fed;
    inputs_->feed(iteration, empty, &fed);
    for (const auto& [channel, code] : fed) {
      const int v = channel - 1;
      if (v < 0 || v >= tree_.input_channels) continue;
      channels_[v].full = true;
      Write(v, code);
      channels_[v].ready_at = now_;
      WakeAll(channels_[v].receivers, now_);
    }
    ScheduleFeeder(iteration + 1);
  }

  // --- timers ------------------------------------------------------------------

  Task RunCycle(const Stmt& st) {
    const std::int64_t t = IntegerOfCode(Read(st.variable));
    const std::int64_t first = t <= 3 ? 4 : t + 1;
    const std::int64_t period = t <= 3 ? 3 : t;
    const int self = current_;
    const auto first_done = std::make_shared<bool>(false);
    const int cycler = Spawn(Cycler(st.children[0], first, period, first_done, self), -1, now_);
    if (st.scope > 0) scopes_[st.scope].extras.push_back(cycler);
    co_await Parked();
    co_await After(1);
    co_return 0;
  }

  // Starts |body| at |first| and then every |period| iterations, unless it
  // is still running; wakes |waiter| once, after the first run.
  Task Cycler(int body, std::int64_t first, std::int64_t period,
             std::shared_ptr<bool> first_done, int waiter) {
    co_await After(first);
    int running = -1;
    for (;;) {
      if (!Alive(running) && MakesBlock(body)) {
        running = Spawn(ExecNested(body), current_, now_);
        processes_[running]->on_done = [this, first_done, waiter] {
          if (!*first_done) {
            *first_done = true;
            Wake(waiter, now_);
          }
        };
      }
      co_await After(period);
    }
  }

  Task RunTry(const Stmt& st) {
    const std::int64_t t = IntegerOfCode(Read(st.variable));
    const int body = st.children[0];
    const int self = current_;
    co_await After(3);
    if (!MakesBlock(body)) co_await Forever();
    const std::int64_t deadline = now_ - 3 + std::max<std::int64_t>(4, t + 3);
    const auto done = std::make_shared<bool>(false);
    const int pid = Spawn(ExecNested(body), self, now_);
    processes_[pid]->on_done = [this, self, done] {
      if (*done) return;
      *done = true;
      At(now_ + 1, [this, self] { Wake(self, now_); });
    };
    At(deadline, [this, self, done] {
      if (*done) return;
      *done = true;
      Wake(self, now_);
    });
    co_await Parked();
    if (Alive(pid)) {
      if (IsCompound(body)) {
        const int scope = tree_.stmts[body].scope;
        At(now_ + 1, [this, pid, scope] {
          Kill(pid);
          ResetScope(scope);
          scopes_[scope].running = false;
        });
      } else {
        Detach(pid);
        processes_[pid]->parent = -1;
      }
    }
    co_return 0;
  }

  // --- guards ------------------------------------------------------------------

  bool GuardFree(int guard) const {
    for (const int g : tree_.guard_statements) {
      if (tree_.stmts[g].variable == guard && guard_running_[g] != -1) return false;
    }
    return true;
  }

  void StartGuard(int guard) {
    for (const int g : tree_.guard_statements) {
      const Stmt& st = tree_.stmts[g];
      if (st.variable != guard || guard_running_[g] != -1) continue;
      if (!MakesBlock(st.children[0])) continue;
      const int pid = Spawn(ExecNested(st.children[0]), -1, now_ + 2);
      guard_running_[g] = pid;
      if (st.scope > 0) scopes_[st.scope].extras.push_back(pid);
      processes_[pid]->on_done = [this, g, guard] {
        At(now_ + 2, [this, g, guard] {
          guard_running_[g] = -1;
          if (GuardFree(guard)) WakeAll(guard_waiters_[guard], now_);
        });
      };
    }
  }

  Task RunWait(int guard) {
    if (guard < 0) co_await Forever();
    if (GuardFree(guard)) {
      co_await After(2);
      co_return 0;
    }
    while (!GuardFree(guard)) {
      guard_waiters_[guard].push_back(current_);
      co_await Parked();
    }
    co_return 0;
  }

  // --- calls -------------------------------------------------------------------

  Task RunCall(int call_id) {
    const CallSite& call = tree_.calls[call_id];
    if (call.function < 0) co_await Forever();
    const Function& f = tree_.functions[call.function];
    TokenHold hold{this, nullptr};
    co_await Acquire(function_tokens_[call.function]);
    hold.token = &function_tokens_[call.function];
    co_await After(1);
    for (std::size_t k = 0; k < f.parameters.size() && k < call.arguments.size(); ++k) {
      Write(f.parameters[k].variable, Read(call.arguments[k]));
    }
    ScopeRun& scope = scopes_[f.scope];
    scope.running = true;
    scope.owner = current_;
    scope.command = Command::kNone;
    const int scope_id = f.scope;
    scope.body = Spawn(ExecNested(f.body), current_, now_ + 2);
    processes_[scope.body]->on_done = [this, scope_id] {
      Deliver(scope_id, Command::kBodyDone, 1, 0);
    };
    co_await Parked();
    while (scope.command != Command::kBodyDone) co_await Parked();
    scope.running = false;
    extended result = 0;
    const int body = f.body;
    if (IsCompound(body)) result = scopes_[tree_.stmts[body].scope].result;
    std::vector<std::pair<int, extended>> write_back;
    for (std::size_t k = 0; k < f.parameters.size() && k < call.arguments.size(); ++k) {
      if (f.parameters[k].by_reference) {
        write_back.emplace_back(call.arguments[k], Read(f.parameters[k].variable));
      }
    }
    co_await After(2);
    for (const Parameter& p : f.parameters) Write(p.variable, 0);
    co_await After(2);
    for (const auto& [variable, code] : write_back) Write(variable, code);
    co_return result;
  }

  const ProgramTree& tree_;
  const std::vector<int>& choices_;
  EvaluationLimits limits_;
  const InputFeed* inputs_;

  std::vector<extended> slots_;
  std::vector<ScopeRun> scopes_;
  std::vector<ChannelRun> channels_;
  std::vector<Token> locks_;
  std::vector<Token> function_tokens_;
  std::vector<LoopRun> loops_;
  std::vector<int> guard_running_;
  std::vector<std::vector<int>> guard_waiters_;
  std::vector<bool> has_call_;
  std::size_t next_choice_ = 0;
  mutable bool stalled_ = false;  // an array access met an index it never serves

  std::vector<std::unique_ptr<Process>> processes_;
  std::priority_queue<Event, std::vector<Event>, std::greater<Event>> queue_;
  std::vector<std::function<void()>> actions_pending_;
  std::vector<int> free_actions_;
  std::uint64_t order_ = 0;
  std::int64_t now_ = 0;
  std::int64_t actions_ = 0;
  int current_ = -1;
  bool finished_ = false;
  std::int64_t fed_through_ = -1;
  std::int64_t feeder_at_ = -1;
};

EvaluationResult Evaluate(const ProgramTree& tree, const std::vector<int>& choices,
                          const EvaluationLimits& limits, const InputFeed* inputs) {
  Evaluator evaluator(tree, choices, limits, inputs);
  return evaluator.Run();
}

}  // namespace veldor
