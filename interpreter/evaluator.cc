#include "interpreter/evaluator.h"

#include <algorithm>
#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <queue>
#include <unordered_map>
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
  int body_of_scope = -1;  // the block whose body this process runs
  std::function<void()> on_done;
};

// A CYCLE's run: the process that starts its body, and the body's latest
// run.
struct CycleRun {
  int cycler = -1;
  int running = -1;
};

enum class Command { kNone, kBodyDone, kFinish, kRetry, kReset };

struct ScopeRun {
  bool running = false;
  int owner = -1;
  int body = -1;
  Command command = Command::kNone;
  int out_delay = 1;
  bool ends_early = false;  // the body's last statement was a RAISE, or none
  extended result = 0;
  std::vector<int> extras;
};

// The token ring that serves the LOCKs on one name, or the calls of one
// function, in turn: positions 0 and 1 are the ring's start and its delay,
// 2k and 2k + 1 those of the k-th LOCK or call. The root block's start puts
// the token at position 0 at iteration 2; it moves on one position per
// iteration while nobody holds it.
struct Ring {
  int length = 2;
  std::int64_t origin = 2;  // while free: at position (t - origin) mod length
  bool held = false;
  struct Waiter {
    int process;
    int position;          // the token there while waiting grants it
    std::int64_t since;    // from this iteration on the waiter's In is latched
  };
  std::vector<Waiter> waiters;
  std::uint64_t plan = 0;
};

struct ChannelRun {
  bool full = false;
  std::int64_t ready_at = 0;  // full: the first iteration a RECEIVE's Wait can take it
  std::int64_t empty_at = 0;  // empty: the first iteration a SEND's Wait can fill it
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
    for (std::size_t l = 0; l < locks_.size(); ++l) locks_[l].length = 2 * (tree.lock_counts[l] + 1);
    function_tokens_.resize(tree.functions.size());
    for (std::size_t f = 0; f < function_tokens_.size(); ++f) {
      function_tokens_[f].length = 2 * (tree.functions[f].call_count + 1);
    }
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
    tearing_down_ = true;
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
    result.iteration = result.end == EvaluationEnd::kFinished ? now_ + 1 : now_;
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
        return ApplyBinary(static_cast<BinaryOp>(x.op), Pure(x.operands[0]),
                           Pure(x.operands[1]));
      case ExprKind::kIsEmpty:
        return x.variable >= 0 && !channels_[x.variable].full ? 1 : 0;
      case ExprKind::kBusy: return GuardFree(x.variable) ? 1 : 0;
      case ExprKind::kCall: return 0;
    }
    return 0;
  }

  // An expression with calls in it: the calls run in turn, left to right.
  Task Value(int e) {
    const Expr& x = tree_.exprs[e];
    switch (x.kind) {
      case ExprKind::kCall: co_return co_await RunCall(x.call, /*as_value=*/true);
      case ExprKind::kElement: {
        const extended index = co_await Value(x.operands[0]);
        const int slot = ComputedSlot(x.variable, index);
        co_return slot < 0 ? 0 : slots_[slot];
      }
      case ExprKind::kUnary:
        co_return ApplyUnary(static_cast<UnaryOp>(x.op), co_await Value(x.operands[0]));
      case ExprKind::kBinary: {
        const extended left = co_await Value(x.operands[0]);
        const extended right = co_await Value(x.operands[1]);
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
    // The expression's block starts one iteration after its statement, and
    // its calls run in turn; it gives its value an iteration before its Out,
    // as a pure expression does.
    co_await After(1);
    const extended v = co_await Value(e);
    if (TakeStall()) co_await Forever();
    co_return v;
  }

  bool TakeStall() { return std::exchange(stalled_, false); }

  // --- statements ------------------------------------------------------------

  // The net's iteration 1 is the start pulse on the root block's In; its
  // main statement starts at 2, and its end neuron fires one iteration
  // after the main statement's Out.
  Task MainProcess() {
    co_await After(2);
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
        // The expression's Out clears the target, the value arrives with
        // the assignment's Out one iteration later: a reset in between
        // leaves the target at 0, as in the net.
        const extended v = co_await Evaluate(st.expr);
        co_await After(1);
        Write(st.variable, 0);
        co_await After(1);
        Write(st.variable, v);
        co_return 0;
      }
      case StmtKind::kElementAssign: {
        // The index and the value are computed side by side; the array's
        // write path takes 10 more iterations, clearing the element in the
        // last but one and writing it in the last.
        extended index = 0;
        extended v = 0;
        int latency = 0;
        if (has_call_[st.expr] || has_call_[st.expr2]) {
          index = co_await Value(st.expr);
          v = co_await Value(st.expr2);
          latency = 1;
        } else {
          index = Pure(st.expr);
          v = Pure(st.expr2);
          latency = std::max(tree_.exprs[st.expr].latency, tree_.exprs[st.expr2].latency);
        }
        const int slot = st.variable >= 0 ? ComputedSlot(st.variable, index) : -1;
        if (TakeStall()) co_await Forever();
        co_await After(latency + 9);
        if (slot >= 0) slots_[slot] = 0;
        co_await After(1);
        if (slot >= 0) slots_[slot] = v;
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
        // The branch starts three iterations after the condition's Out.
        co_await After(4);
        co_await Exec(branch);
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
        co_await Exec(st.children[0]);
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
          At(now_ + 3, [this, scope, v] { Deliver(scope, Command::kFinish, 0, v); });
        }
        co_await Forever();
        co_return 0;
      }
      case StmtKind::kRaise:
        // Outside a sequence a RAISE has no Out: what waits for it waits on.
        Raise(st.signal);
        co_await Forever();
        co_return 0;
      case StmtKind::kCall: co_await RunCall(st.call, /*as_value=*/false); co_return 0;
    }
    co_return 0;
  }

  void Raise(int signal) {
    if (signal < 0) return;
    At(now_ + 1, [this, signal] { Fire(signal); });
  }

  // A sequence of statements; a RAISE starts together with the statement
  // after it. When no statement follows the last RAISE (or there is none),
  // the block's Out follows the statement before at once: |scope| is told.
  Task RunSequence(const std::vector<int>& statements, int scope) {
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
    if (!after_statement && scope > 0) scopes_[scope].ends_early = true;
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
      const int pid = Spawn(Exec(branch), self, now_);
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
    co_await Exec(alternatives[pick]);
    co_return 0;
  }

  Task Body(int s) {
    const Stmt& st = tree_.stmts[s];
    switch (st.kind) {
      case StmtKind::kPar: co_await RunPar(s); break;
      case StmtKind::kChoose: co_await RunChoice(s); break;
      default: co_await RunSequence(st.children, st.scope); break;
    }
    co_return 0;
  }

  // Holds a ring's token (a lock's, a function's) and gives it back however
  // the frame holding it ends, into its own slot's position.
  struct TokenHold {
    Evaluator* e = nullptr;
    Ring* ring = nullptr;
    int position = 0;
    ~TokenHold() { Release(); }
    void Release() {
      if (ring) e->ReleaseToken(*std::exchange(ring, nullptr), position);
    }
  };

  // Waits until the token, passing |position| while the waiter's In is
  // latched, is granted; resumes in the iteration that takes it.
  Task Acquire(Ring& ring, int position) {
    ring.waiters.push_back({current_, position, now_});
    PlanGrant(ring);
    co_await Parked();
    co_return 0;
  }

  // The first iteration after |from| whose previous one finds the free
  // token at |position|.
  std::int64_t GrantTime(const Ring& ring, int position, std::int64_t from) const {
    const std::int64_t at = ((from - ring.origin) % ring.length + ring.length) % ring.length;
    const std::int64_t wait = ((position - at) % ring.length + ring.length) % ring.length;
    return from + wait + 1;
  }

  void PlanGrant(Ring& ring) {
    if (ring.held) return;
    std::erase_if(ring.waiters, [this](const Ring::Waiter& w) { return !Alive(w.process); });
    if (ring.waiters.empty()) return;
    std::size_t best = 0;
    std::int64_t best_time = 0;
    for (std::size_t i = 0; i < ring.waiters.size(); ++i) {
      const Ring::Waiter& w = ring.waiters[i];
      const std::int64_t t = GrantTime(ring, w.position, std::max(w.since, now_ - 1));
      if (i == 0 || t < best_time) {
        best = i;
        best_time = t;
      }
    }
    const std::uint64_t plan = ++ring.plan;
    const int process = ring.waiters[best].process;
    At(best_time, [this, &ring, plan, process] {
      if (ring.plan != plan || ring.held) return;
      if (!Alive(process)) {
        PlanGrant(ring);
        return;
      }
      std::erase_if(ring.waiters,
                    [process](const Ring::Waiter& w) { return w.process == process; });
      ring.held = true;
      Wake(process, now_);
    });
  }

  // The holder gives the token back into |position|, which it reaches in
  // the next iteration.
  void ReleaseToken(Ring& ring, int position) {
    ring.held = false;
    ring.origin = now_ + 1 - position;
    PlanGrant(ring);
  }

  // A SEQ, PAR, CHOOSE or LOCK: its body runs as a process of its own, so
  // that RESET, ABORT, RETRY, CONTINUE, RETURN and handlers can stop it from
  // wherever they are.
  Task RunScope(int s) {
    const Stmt& st = tree_.stmts[s];
    ScopeRun& scope = scopes_[st.scope];
    TokenHold hold{this};
    for (;;) {
      if (st.kind == StmtKind::kLock) {
        // The LOCK's dIn fires when the token is in the slot before its
        // own; its body starts in the next iteration.
        co_await Acquire(locks_[st.lock], 2 * (st.slot - 1));
        hold.ring = &locks_[st.lock];
        hold.position = 2 * st.slot;
      }
      scope.running = true;
      scope.owner = current_;
      scope.command = Command::kNone;
      scope.result = 0;
      scope.ends_early = false;
      const int scope_id = st.scope;
      scope.body = Spawn(Body(s), current_, now_ + 1);
      processes_[scope.body]->body_of_scope = scope_id;
      processes_[scope.body]->on_done = [this, scope_id] {
        Deliver(scope_id, Command::kBodyDone, 1, 0);
      };
      co_await Parked();
      Command command = scope.command;
      if (command == Command::kReset || command == Command::kRetry) {
        // A LOCK stopped by a reset gives its lock back.
        hold.Release();
      }
      while (command == Command::kReset) {
        co_await Parked();
        command = scope.command;
      }
      scope.running = command == Command::kRetry;
      if (command == Command::kRetry) continue;
      co_await After(command == Command::kBodyDone && scope.ends_early ? 0 : scope.out_delay);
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
  // A reset reaches the blocks inside one iteration later per level, as a
  // block's Reset fires the Resets of the blocks in it: their bodies go on
  // for that iteration.
  void ResetScope(int scope_id) {
    ScopeRun& scope = scopes_[scope_id];
    KillSparingInnerBodies(scope.body);
    scope.body = -1;
    for (const int extra : scope.extras) KillSparingInnerBodies(extra);
    scope.extras.clear();
    for (const int v : tree_.scopes[scope_id].variables) ClearVariable(v);
    for (const int inner : tree_.scopes[scope_id].children) {
      if (tree_.scopes[inner].is_function) continue;
      At(now_ + 1, [this, inner] {
        scopes_[inner].running = false;
        ResetScope(inner);
      });
    }
  }

  // Kills |pid| and what it started, except the bodies of the blocks inside,
  // which their own resets stop.
  void KillSparingInnerBodies(int pid) {
    if (!Alive(pid)) return;
    std::vector<int> pending = {pid};
    while (!pending.empty()) {
      const int p = pending.back();
      pending.pop_back();
      if (!Alive(p)) continue;
      for (const int child : processes_[p]->children) {
        if (Alive(child) && processes_[child]->body_of_scope >= 0) {
          processes_[child]->parent = -1;
        } else {
          pending.push_back(child);
        }
      }
      std::erase_if(processes_[p]->children, [this](int child) {
        return !Alive(child) || processes_[child]->parent == -1;
      });
    }
    Kill(pid);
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
      At(now_ + 2, [this, scope] { Deliver(scope, Command::kReset, 0, 0); });
      return;
    }
    if (scope == 0 || tree_.scopes[scope].is_function) {
      // No Abort or Retry there: only the resets of the scopes between.
      if (!st.inner_scopes.empty()) {
        const int outermost = st.inner_scopes.back();
        At(now_ + 2, [this, outermost] { Deliver(outermost, Command::kReset, 0, 0); });
      }
      return;
    }
    const Command command = st.kind == StmtKind::kAbort ? Command::kFinish : Command::kRetry;
    At(now_ + 3, [this, scope, command] { Deliver(scope, command, 0, 0); });
  }

  // --- exceptions -------------------------------------------------------------

  void Fire(int signal_id) {
    const Signal& signal = tree_.signals[signal_id];
    for (const ExceptionHandler& h : signal.handlers) {
      const int scope = h.scope;
      const int pid = Spawn(Exec(h.statement), -1, now_ + 1);
      processes_[pid]->on_done = [this, scope] {
        At(now_ + 2, [this, scope] { Deliver(scope, Command::kReset, 0, 0); });
      };
      if (scope > 0) scopes_[scope].extras.push_back(pid);
    }
    if (signal.passes_to >= 0) {
      const int outer = signal.passes_to;
      At(now_ + 1, [this, outer] { Fire(outer); });
      if (signal.resets_scope) {
        const int scope = signal.scope;
        At(now_ + 2, [this, scope] { Deliver(scope, Command::kReset, 0, 0); });
      }
    }
  }

  // --- loops --------------------------------------------------------------------

  // A WHILE's condition takes no reset in the net: reset while it is being
  // computed, the loop goes on by itself once the result is there. The
  // guard, alive while the condition is computed, starts that loop when a
  // reset destroys the frame it is in.
  struct ConditionInFlight {
    explicit ConditionInFlight(Evaluator* evaluator) : e(evaluator) {}
    ConditionInFlight(const ConditionInFlight&) = delete;
    ConditionInFlight& operator=(const ConditionInFlight&) = delete;
    Evaluator* e;
    int loop = -1;  // -1: the condition is done
    extended value = 0;
    std::int64_t ready_at = 0;
    ~ConditionInFlight() {
      if (loop >= 0 && !e->tearing_down_) e->LoopOnAfterReset(loop, value, ready_at);
    }
  };

  void LoopOnAfterReset(int s, extended condition, std::int64_t ready_at) {
    if (condition != 1.0L) return;
    const int pid = Spawn(RunLoop(s, condition), -1, ready_at);
    // It belongs to its block from the next iteration on, once the reset
    // that set it free is over: a later reset of the block stops it.
    const int scope = tree_.stmts[s].scope;
    if (scope > 0) {
      At(now_ + 1, [this, scope, pid] {
        if (Alive(pid)) scopes_[scope].extras.push_back(pid);
      });
    }
  }

  // A WHILE or REPEAT; |known_condition| (0 when none) starts a WHILE past
  // its first test, with that result.
  Task RunLoop(int s, extended known_condition = -1) {
    const Stmt& st = tree_.stmts[s];
    LoopRun& loop = loops_[s];
    loop.owner = current_;
    loop.broken = false;
    const int body = st.children[0];
    const bool is_while = st.kind == StmtKind::kWhile;
    for (;;) {
      if (is_while) {
        extended c = known_condition;
        if (known_condition < 0) {
          ConditionInFlight flight{this};
          if (!has_call_[st.expr]) {
            flight.value = Pure(st.expr);
            flight.ready_at = now_ + tree_.exprs[st.expr].latency;
            flight.loop = s;
          }
          c = co_await Evaluate(st.expr);
          flight.loop = -1;
        }
        known_condition = -1;
        if (c == 0.0L) break;
        if (c != 1.0L) co_await Forever();
        co_await After(2);
      }
      if (!MakesBlock(body)) co_await Forever();
      loop.body = Spawn(Exec(body), current_, now_ + 1);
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
    for (;;) {
      if (!c.full && now_ >= c.empty_at) break;
      if (!c.full) {
        co_await After(c.empty_at - now_);
        continue;
      }
      c.senders.push_back(current_);
      co_await Parked();
    }
    // The SEND's Wait fires: its value passes on in the next iteration
    // (unless a reset stops it there), the channel holds it one later, and
    // a RECEIVE's Wait sees it one after that.
    struct Reservation {
      ChannelRun* channel;
      ~Reservation() {
        if (channel) channel->full = false;
      }
    } reservation{&c};
    c.full = true;
    c.ready_at = now_ + 3;
    const extended v = Read(st.variable);
    co_await After(1);
    reservation.channel = nullptr;
    Write(st.channel, v);
    WakeAll(c.receivers, c.ready_at);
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
    // The RECEIVE's Wait fires: the channel's flag says empty in the next
    // iteration, and a SEND's Wait sees it one after that.
    c.full = false;
    c.empty_at = now_ + 2;
    const extended v = Read(st.channel);
    WakeAll(c.senders, c.empty_at);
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
      channels_[v].ready_at = iteration;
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
    const auto run = std::make_shared<CycleRun>();
    const int cycler =
        Spawn(Cycler(st.children[0], first, period, first_done, self, run), -1, now_);
    run->cycler = cycler;
    cycles_[&st] = run;
    if (st.scope > 0) scopes_[st.scope].extras.push_back(cycler);
    co_await Parked();
    co_await After(1);
    co_return 0;
  }

  // Starts |body| at |first| and then every |period| iterations, unless it
  // is still running; wakes |waiter| once, after the first run.
  Task Cycler(int body, std::int64_t first, std::int64_t period,
             std::shared_ptr<bool> first_done, int waiter, std::shared_ptr<CycleRun> run) {
    co_await After(first);
    int& running = run->running;
    for (;;) {
      if (!Alive(running) && MakesBlock(body)) {
        running = Spawn(Exec(body), current_, now_);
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

  // A TRY's end stops the CYCLE it holds, as the net clears the CYCLE's
  // count: the runs started until then go on, a compound body is reset.
  void StopCycle(int cycle) {
    const auto found = cycles_.find(&tree_.stmts[cycle]);
    if (found == cycles_.end()) return;
    const std::shared_ptr<CycleRun> run = found->second;
    const int body = tree_.stmts[cycle].children[0];
    const int running = run->running;
    if (Alive(running)) {
      Detach(running);
      processes_[running]->parent = -1;
    }
    Kill(run->cycler);
    if (!IsCompound(body)) return;
    At(now_ + 2, [this, running, body] {
      if (!Alive(running)) return;
      const int scope = tree_.stmts[body].scope;
      Kill(running);
      ResetScope(scope);
      scopes_[scope].running = false;
    });
  }

  Task RunTry(const Stmt& st) {
    const std::int64_t t = IntegerOfCode(Read(st.variable));
    const int body = st.children[0];
    const int self = current_;
    co_await After(3);
    if (!MakesBlock(body)) co_await Forever();
    const std::int64_t deadline = now_ - 3 + std::max<std::int64_t>(4, t + 3);
    const auto done = std::make_shared<bool>(false);
    const int pid = Spawn(Exec(body), self, now_);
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
    if (tree_.stmts[body].kind == StmtKind::kCycle) StopCycle(body);
    if (Alive(pid)) {
      if (IsCompound(body)) {
        const int scope = tree_.stmts[body].scope;
        At(now_ + 2, [this, pid, scope] {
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
      const int pid = Spawn(Exec(st.children[0]), -1, now_ + 3);
      guard_running_[g] = pid;
      if (st.scope > 0) scopes_[st.scope].extras.push_back(pid);
      processes_[pid]->on_done = [this, g, guard] {
        At(now_ + 2, [this, g, guard] {
          guard_running_[g] = -1;
          // The flag is open again now; a waiting WAIT's Out fires next.
          if (GuardFree(guard)) WakeAll(guard_waiters_[guard], now_ + 1);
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

  Task RunCall(int call_id, bool as_value) {
    const CallSite& call = tree_.calls[call_id];
    if (call.function < 0) co_await Forever();
    const Function& f = tree_.functions[call.function];
    // The call's Bgn fires when the token is in the delay of the slot
    // before its own; it captures the arguments.
    TokenHold hold{this};
    co_await Acquire(function_tokens_[call.function], 2 * call.slot - 1);
    hold.ring = &function_tokens_[call.function];
    hold.position = 2 * call.slot;
    for (std::size_t k = 0; k < f.parameters.size() && k < call.arguments.size(); ++k) {
      Write(f.parameters[k].variable, Read(call.arguments[k]));
    }
    ScopeRun& scope = scopes_[f.scope];
    scope.running = true;
    scope.owner = current_;
    scope.command = Command::kNone;
    const int scope_id = f.scope;
    scope.body = Spawn(Exec(f.body), current_, now_ + 2);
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
    // The function's Out follows its body's by 3 iterations (its parameters
    // are cleared on the way), the call's Out by one more; a call inside an
    // expression hands its value over an iteration before that.
    co_await After(2);
    for (const Parameter& p : f.parameters) Write(p.variable, 0);
    co_await After(as_value ? 1 : 2);
    for (const auto& [variable, code] : write_back) Write(variable, code);
    co_return result;
  }

  const ProgramTree& tree_;
  const std::vector<int>& choices_;
  EvaluationLimits limits_;
  const InputFeed* inputs_;

  std::vector<extended> slots_;
  std::vector<ScopeRun> scopes_;
  // The latest run of each CYCLE statement, for a TRY around it to stop.
  std::unordered_map<const Stmt*, std::shared_ptr<CycleRun>> cycles_;
  std::vector<ChannelRun> channels_;
  std::vector<Ring> locks_;
  std::vector<Ring> function_tokens_;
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
  bool tearing_down_ = false;
  std::int64_t fed_through_ = -1;
  std::int64_t feeder_at_ = -1;
};

EvaluationResult Evaluate(const ProgramTree& tree, const std::vector<int>& choices,
                          const EvaluationLimits& limits, const InputFeed* inputs) {
  Evaluator evaluator(tree, choices, limits, inputs);
  return evaluator.Run();
}

}  // namespace veldor
