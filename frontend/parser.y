// The grammar of the Veldor language and the parser driver's hooks.
//
// Every translation happens in a method of the Translator's family for the
// construct (TR.control, TR.expressions, ...); an action here only fetches
// the values a method needs and stores its result. The values that
// one-symbol rules take from the scanner's token text (names, literals,
// caret counts) and the fixed ones (type words, operator and timer codes,
// signs) are made here.
//
// The parser is Bison's yacc-style C skeleton compiled as C++, so error
// recovery is the classic one: "error" stands only in expression -> error,
// and a syntax error outside an expression aborts the parse. A token
// discarded during recovery is replaced by the next one in the same state
// (patch_parser.cmake adds that to the generated parser). Default reductions
// are made only in states whose one action is that reduction, so a syntax
// error is found before any reduction that the offending token would have
// caused, and the one-symbol rules run before the next token is read.

%define api.pure full
%define api.prefix {veldor_yy}
%define api.token.prefix {TOK_}
%define api.header.include {"frontend/parser.h"}
%define lr.default-reduction consistent
%parse-param {veldor::ParserContext& ctx}
%lex-param {veldor::ParserContext& ctx}

// The values that error recovery pops are noted: an expression lost to a
// syntax error is judged by the operand it was reading.
%destructor { ctx.Discard($$); } expression simple_expression term factor builtin call

// The four shift/reduce conflicts are part of the language and are resolved
// by shifting: after a CONST, TYPE or VAR section's ";" an IDENTIFIER starts
// another definition, and in a call a ")" right after "(" ends a call
// without arguments.
%expect 4

%code requires {
#include "frontend/parse_value.h"

namespace veldor {
struct ParserContext;
}

// Declared here rather than with api.value.type, which would tell the
// skeleton that a ParseValue may be copied with memcpy.
#define VELDOR_YYSTYPE veldor::ParseValue
#define VELDOR_YYSTYPE_IS_DECLARED 1
}

%code {
#include <string_view>

#include "frontend/parser_context.h"

#include "engine/codes.h"

// The parser's stack holds at most 1024 entries. The skeleton cannot move a
// stack of class values, so the stack never grows, and it reports
// exhaustion ("memory exhausted") as soon as its last slot is filled: hence
// one slot more.
#define YYINITDEPTH 1025
#define YYMAXDEPTH YYINITDEPTH

namespace {

int veldor_yylex(veldor::ParseValue* value, veldor::ParserContext& ctx);
void veldor_yyerror(veldor::ParserContext& ctx, const char* message);

// Values of the one-symbol rules.
veldor::ParseValue TokenName(const veldor::ParserContext& ctx) {
  return veldor::ParseValue::Name(ctx.scanner.TokenText());
}
veldor::ParseValue TokenInt(const veldor::ParserContext& ctx) {
  const std::string& digits = ctx.scanner.TokenText();
  return veldor::ParseValue::Literal(veldor::TextToInt64(digits),
                                     veldor::TextFitsInt64(digits));
}
veldor::ParseValue TokenReal(const veldor::ParserContext& ctx) {
  return veldor::ParseValue::Real(veldor::TextToReal(ctx.scanner.TokenText()));
}
veldor::ParseValue CaretCount(const veldor::ParserContext& ctx) {
  return veldor::ParseValue::Int(
      static_cast<int64_t>(ctx.scanner.TokenText().size()));
}
// A type given by name keeps its name beside the type it is taken for.
veldor::ParseValue NamedType(const veldor::ParseValue& name) {
  veldor::ParseValue value = veldor::ParseValue::Type(veldor::ValueTypeOfWord(name.name));
  value.name = name.name;
  return value;
}
veldor::ParseValue TypeOf(veldor::ValueType type) {
  return veldor::ParseValue::Type(type);
}
veldor::ParseValue Code(int token) { return veldor::ParseValue::Int(token); }
veldor::ParseValue Sign(int sign) { return veldor::ParseValue::Real(sign); }

}  // namespace

// Runs one translation action as the driver requires: the stop request is
// cleared first, the checks common to every action follow it, and when
// either reported, the parse aborts right after it. Nothing runs once the
// scanner has failed.
#define TRANSLATE(action)                                      \
  do {                                                         \
    if (ctx.scanner_failed) YYABORT;                           \
    ctx.messages.ClearStopRequest();                           \
    action;                                                    \
    if (!ctx.messages.StopRequested()) TR.program.ActionDone(); \
    if (ctx.messages.StopRequested()) YYABORT;                 \
  } while (0)

#define TR ctx.translator
}

// The token codes; the scanner reads them from the generated header.
%token ABORT            257
%token ABS              258
%token AND              260
%token ARRAY            261
%token ASM              262
%token ASSIGN           263
%token BOOLEAN          264
%token BREAK            265
%token BUSY             266
%token CASE             267
%token CHANNEL          268
%token STRING_LITERAL   269
%token CHOOSE           270
%token COLON            271
%token COMMA            272
%token CONST            273
%token CONTINUE         274
%token CYCLE            275
%token DELAY            276
%token INTEGER_LITERAL  277
%token DO               278
%token DOT              279
%token DOTDOT           280
%token ELSE             281
%token ENDASM           282
%token ENDCHOOSE        283
%token ENDDEF           284
%token ENDLOCK          285
%token ENDPAR           286
%token ENDRECORD        287
%token ENDSEQ           288
%token EQUAL            289
%token EXCEPTION        290
%token FALSE            291
%token FROM             292
%token FUNCTION         293
%token GE               294
%token GT               295
%token GUARD            296
%token CARETS           297
%token IDENTIFIER       298
%token IF               299
%token INTEGER          300
%token IS               301
%token ISEMPTY          302
%token LBRACKET         303
%token LE               304
%token LOCK             305
%token LPAREN           306
%token LT               307
%token MINUS            308
%token MACRO            309
%token MAX              310
%token MIN              311
%token VELDOR           312
%token NIL              313
%token NORESET          314
%token NOT              315
%token NOTEQUAL         316
%token OF               317
%token OR               318
%token PAR              319
%token PLUS             320
%token PRED             321
%token PROPAGATE        322
%token RBRACKET         323
%token RAISE            324
%token RANDB            325
%token RANDR            326
%token REAL_LITERAL     327
%token REAL             328
%token RECEIVE          329
%token RECORD           330
%token REPEAT           331
%token RESET            332
%token RETRY            333
%token RETURN           334
%token RPAREN           335
%token SEMICOLON        336
%token SEND             337
%token SEQ              338
%token SKIP             340
%token SLASH            341
%token STAR             342
%token START            343
%token STOP             344
%token SUCC             345
%token THEN             346
%token TO               347
%token TRUE             348
%token TRY              349
%token TYPE             350
%token UNTIL            351
%token VAR              352
%token WAIT             353
%token WHEN             354
%token WHILE            355
%token WITH             356
%token ILLEGAL          357

%%

program
  : header declarations statement ENDDEF DOT
      { TRANSLATE($$ = TR.program.Program($3)); }
  ;

header
  : VELDOR name LPAREN int_value COMMA int_value RPAREN IS open_program
    reset_option
  ;

open_program
  : %empty  /* $-6 name, $-4 inputs, $-2 outputs */
      { TRANSLATE(TR.program.OpenProgram($-6, $-4, $-2)); }
  ;

reset_option
  : NORESET  { TRANSLATE(TR.program.ResetOption(true)); }
  | %empty   { TRANSLATE(TR.program.ResetOption(false)); }
  ;

declarations
  : const_section type_section var_section macro_section function_section
  ;

const_section
  : CONST const_list SEMICOLON
  | %empty  { $$ = {}; }
  ;

const_list
  : const_list SEMICOLON const_def
  | const_def
  ;

const_def
  : name EQUAL INTEGER_LITERAL  { TRANSLATE(TR.declarations.ConstInteger($1)); }
  | name EQUAL REAL_LITERAL     { TRANSLATE(TR.declarations.ConstReal($1)); }
  | name EQUAL bool_literal     { TRANSLATE(TR.declarations.ConstBoolean($1)); }
  ;

type_section
  : TYPE type_list SEMICOLON
  | %empty  { $$ = {}; }
  ;

type_list
  : type_list SEMICOLON type_def
  | type_def
  ;

type_def
  : name EQUAL type
  ;

// A type given by name is taken as written: a name that is a type word
// ("int", "bool", ...) means that type.
type
  : name         { $$ = NamedType($1); }
  | BOOLEAN      { $$ = TypeOf(veldor::ValueType::kBoolean); }
  | INTEGER      { $$ = TypeOf(veldor::ValueType::kInteger); }
  | REAL         { $$ = TypeOf(veldor::ValueType::kReal); }
  | CHANNEL      { $$ = TypeOf(veldor::ValueType::kChannel); }
  | GUARD        { $$ = TypeOf(veldor::ValueType::kGuard); }
  | array_type   { $$ = TypeOf(veldor::ValueType::kArray); }
  | record_type  { $$ = TypeOf(veldor::ValueType::kOther); }
  | NIL          { $$ = TypeOf(veldor::ValueType::kNil); }
  ;

array_type
  : ARRAY LBRACKET name RBRACKET OF element_type
      { TRANSLATE(TR.declarations.ArrayOfNamedSize($3, $6)); }
  | ARRAY LBRACKET int_value RBRACKET OF element_type
      { TRANSLATE(TR.declarations.ArrayOfSize($3, $6)); }
  ;

element_type
  : BOOLEAN  { $$ = TypeOf(veldor::ValueType::kBoolean); }
  | INTEGER  { $$ = TypeOf(veldor::ValueType::kInteger); }
  | REAL     { $$ = TypeOf(veldor::ValueType::kReal); }
  ;

record_type
  : RECORD field_list ENDRECORD
  ;

field_list
  : field_list SEMICOLON field_group
  | field_group
  ;

field_group
  : name_list COLON type  { TRANSLATE(TR.declarations.FieldGroup()); }
  ;

var_section
  : VAR var_list SEMICOLON
  | %empty  { $$ = {}; }
  ;

var_list
  : var_list SEMICOLON var_decl
  | var_decl
  ;

var_decl
  : name_list COLON type  { TRANSLATE(TR.declarations.VarDecl($3)); }
  ;

name_list
  : name_list COMMA name  { TRANSLATE(TR.declarations.NameListItem($3)); }
  | name                  { TRANSLATE(TR.declarations.NameListItem($1)); }
  ;

function_section
  : function_list
  | %empty  { $$ = {}; }
  ;

function_list
  : function_list function_decl
  | function_decl
  ;

function_decl
  : FUNCTION name LPAREN param_list RPAREN IS type open_function statement
      { TRANSLATE(TR.functions.FunctionDecl($9)); }
  | FUNCTION name IS type open_function_plain statement
      { TRANSLATE(TR.functions.FunctionDecl($6)); }
  ;

open_function
  : %empty  /* $-5 name, $0 type */
      { TRANSLATE(TR.functions.OpenFunction($-5, $0)); }
  ;

open_function_plain
  : %empty  /* $-2 name, $0 type */
      { TRANSLATE(TR.functions.OpenFunctionPlain($-2, $0)); }
  ;

macro_section
  : macro_list SEMICOLON
  | %empty  { $$ = {}; }
  ;

macro_list
  : macro_list SEMICOLON macro_decl
  | macro_decl
  ;

macro_decl
  : MACRO name LPAREN param_list RPAREN IS statement
      { TRANSLATE(TR.functions.MacroDecl()); }
  | MACRO name IS statement
  ;

param_list
  : param_list SEMICOLON param
  | param
  ;

param
  : VAR name COLON type  { TRANSLATE(TR.functions.VarParam($2, $4)); }
  | name COLON type      { TRANSLATE(TR.functions.ValueParam($1, $3)); }
  ;

statement_list
  : statement_list statement
  | statement
  ;

statement
  : process SEMICOLON
  ;

process
  : assignment
  | skip_process
  | stop_process
  | retry_process
  | abort_process
  | reset_process
  | seq_process
  | par_process
  | choose_process
  | lock_process
  | propagate_process
  | raise_process
  | return_process
  | break_process
  | continue_process
  | send_process
  | receive_process
  | timed_process
  | start_process
  | wait_process
  | guard_process
  | call                        { TRANSLATE($$ = TR.functions.CallStatement($1)); }
  | repeat_process
  | if_process
  | while_process
  | asm_process
  | %empty  { $$ = {}; }
  ;

assignment
  : target ASSIGN open_assign expression
      { TRANSLATE($$ = TR.assignments.Assignment($1, $4)); }
  | target LBRACKET open_element_index expression RBRACKET open_element_assign ASSIGN expression
      { TRANSLATE($$ = TR.assignments.ElementAssignment($1, $4, $8)); }
  ;

open_assign
  : %empty  /* $-1 target */
      { TRANSLATE(TR.assignments.OpenAssign($-1)); }
  ;

open_element_index
  : %empty  /* $-1 target */
      { TRANSLATE(TR.assignments.OpenElementIndex($-1)); }
  ;

open_element_assign
  : %empty  /* $-4 target, $-1 index */
      { TRANSLATE(TR.assignments.OpenElementAssign($-4, $-1)); }
  ;

target
  : name  { TRANSLATE($$ = TR.assignments.Target($1)); }
  | field_target
  ;

field_target
  : target DOT name
  ;

skip_process
  : SKIP  { TRANSLATE($$ = TR.blocks.SkipProcess()); }
  ;

stop_process
  : STOP  { TRANSLATE($$ = TR.blocks.StopProcess()); }
  ;

retry_process
  : RETRY depth  { TRANSLATE($$ = TR.exceptions.RetryProcess($2)); }
  ;

abort_process
  : ABORT depth  { TRANSLATE($$ = TR.exceptions.AbortProcess($2)); }
  ;

reset_process
  : RESET depth  { TRANSLATE($$ = TR.exceptions.ResetProcess($2)); }
  ;

seq_process
  : SEQ open_seq var_section statement_list exception_part pass_exceptions
    ENDSEQ
      { TRANSLATE($$ = TR.blocks.SeqProcess()); }
  ;

open_seq
  : %empty  { TRANSLATE(TR.blocks.OpenSeq()); }
  ;

par_process
  : PAR open_par var_section statement_list exception_part pass_exceptions
    ENDPAR
      { TRANSLATE($$ = TR.blocks.ParProcess()); }
  ;

open_par
  : %empty  { TRANSLATE(TR.blocks.OpenPar()); }
  ;

choose_process
  : CHOOSE open_choose statement_list exception_part pass_exceptions
    ENDCHOOSE
      { TRANSLATE($$ = TR.choice.ChooseProcess()); }
  ;

open_choose
  : %empty  { TRANSLATE(TR.choice.OpenChoose()); }
  ;

lock_process
  : LOCK name SEMICOLON open_lock statement_list exception_part
    pass_exceptions ENDLOCK
      { TRANSLATE($$ = TR.choice.LockProcess($2)); }
  ;

open_lock
  : %empty  /* $-1 lock name */
      { TRANSLATE(TR.choice.OpenLock($-1)); }
  ;

pass_exceptions
  : %empty  { TRANSLATE(TR.exceptions.PassExceptions()); }
  ;

return_process
  : RETURN name  { TRANSLATE($$ = TR.exceptions.ReturnProcess($2)); }
  ;

break_process
  : BREAK  { TRANSLATE($$ = TR.control.BreakProcess()); }
  ;

continue_process
  : CONTINUE  { TRANSLATE($$ = TR.control.ContinueProcess()); }
  ;

send_process
  : SEND target TO name  { TRANSLATE($$ = TR.channels.SendProcess($2, $4)); }
  ;

receive_process
  : RECEIVE target FROM name  { TRANSLATE($$ = TR.channels.ReceiveProcess($2, $4)); }
  ;

timed_process
  : timer_kind open_timed LPAREN name RPAREN process
      { TRANSLATE($$ = TR.timers.TimedProcess($1, $4, $6)); }
  ;

open_timed
  : %empty  /* $0 timer kind */
      { TRANSLATE(TR.timers.OpenTimed($0)); }
  ;

timer_kind
  : TRY    { $$ = Code(TOK_TRY); }
  | DELAY  { $$ = Code(TOK_DELAY); }
  | CYCLE  { $$ = Code(TOK_CYCLE); }
  ;

call
  : name LPAREN arg_list RPAREN  { TRANSLATE($$ = TR.functions.Call($1)); }
  | name LPAREN RPAREN           { TRANSLATE($$ = TR.functions.Call($1)); }
  ;

arg_list
  : arg_list COMMA name  { TRANSLATE(TR.functions.CallArgument($3)); }
  | name                 { TRANSLATE(TR.functions.CallArgument($1)); }
  | %empty               { $$ = {}; }
  ;

repeat_process
  : REPEAT open_repeat statement UNTIL condition
      { TRANSLATE($$ = TR.control.RepeatProcess($3, $5)); }
  ;

open_repeat
  : %empty  { TRANSLATE(TR.control.OpenRepeat()); }
  ;

while_process
  : WHILE open_while condition DO process
      { TRANSLATE($$ = TR.control.WhileProcess($3, $5)); }
  ;

open_while
  : %empty  { TRANSLATE(TR.control.OpenWhile()); }
  ;

if_process
  : IF open_if condition THEN process ELSE process
      { TRANSLATE($$ = TR.control.IfProcess($3, $5, $7)); }
  ;

open_if
  : %empty  { TRANSLATE(TR.control.OpenIf()); }
  ;

start_process
  : START name  { TRANSLATE($$ = TR.guards.StartProcess($2)); }
  ;

wait_process
  : WAIT name  { TRANSLATE($$ = TR.guards.WaitProcess($2)); }
  ;

guard_process
  : GUARD open_guard statement WITH name
      { TRANSLATE($$ = TR.guards.GuardProcess($3, $5)); }
  ;

open_guard
  : %empty  { TRANSLATE(TR.guards.OpenGuard()); }
  ;

asm_process
  : ASM open_asm asm_lines ENDASM  { TRANSLATE($$ = TR.assembler.AsmProcess()); }
  ;

open_asm
  : %empty  { TRANSLATE(TR.assembler.OpenAsm()); }
  ;

asm_lines
  : asm_lines asm_line
  | asm_line
  ;

asm_line
  : name LPAREN name PLUS INTEGER_LITERAL RPAREN EQUAL equation_target
    name LPAREN asm_terms asm_weight equation_function RPAREN SEMICOLON
  ;

equation_target
  : %empty  /* $-6 neuron name */
      { TRANSLATE(TR.assembler.EquationTarget($-6)); }
  ;

equation_function
  : %empty  /* $-3 function name, $0 bias */
      { TRANSLATE(TR.assembler.EquationFunction($-3, $0)); }
  ;

asm_terms
  : asm_terms asm_term
  | %empty  { $$ = {}; }
  ;

asm_term
  : asm_weight STAR name LPAREN name RPAREN
      { TRANSLATE(TR.assembler.AsmNeuronTerm($1, $3)); }
  | asm_weight STAR name
      { TRANSLATE(TR.assembler.AsmVariableTerm($1, $3)); }
  ;

asm_weight
  : sign real_value  { TRANSLATE($$ = TR.assembler.AsmRealWeight($1, $2)); }
  | sign int_value   { TRANSLATE($$ = TR.assembler.AsmIntWeight($1, $2)); }
  | sign name LPAREN asm_weight RPAREN
      { TRANSLATE($$ = TR.assembler.AsmCodedWeight($1, $2, $4)); }
  | sign name        { TRANSLATE($$ = TR.assembler.AsmNamedWeight($1, $2)); }
  | %empty           { $$ = veldor::ParseValue::Real(0); }
  ;

propagate_process
  : PROPAGATE  { TRANSLATE($$ = TR.exceptions.PropagateProcess()); }
  ;

raise_process
  : RAISE check_reset name  { TRANSLATE($$ = TR.exceptions.RaiseProcess($3)); }
  ;

check_reset
  : %empty  { TRANSLATE(TR.exceptions.CheckReset()); }
  ;

exception_part
  : EXCEPTION check_reset handler_list
  | %empty  { $$ = {}; }
  ;

handler_list
  : handler_list handler
  | handler
  ;

handler
  : WHEN name open_handler DO statement
      { TRANSLATE(TR.exceptions.Handler($2, $5)); }
  ;

open_handler
  : %empty  /* $0 exception name */
      { TRANSLATE(TR.exceptions.OpenHandler($0)); }
  ;

condition
  : expression  { TRANSLATE($$ = TR.control.Condition($1)); }
  ;

expression
  : simple_expression
  | simple_expression rel_op simple_expression
      { TRANSLATE($$ = TR.expressions.Relation($1, $2, $3)); }
  | error  { TRANSLATE($$ = TR.expressions.LostExpression(ctx.TakeDiscardedType())); }
  ;

simple_expression
  : term
  | simple_expression add_op term
      { TRANSLATE($$ = TR.expressions.AddOperation($1, $2, $3)); }
  ;

term
  : factor
  | term mul_op factor  { TRANSLATE($$ = TR.expressions.MulOperation($1, $2, $3)); }
  ;

factor
  : INTEGER_LITERAL             { TRANSLATE($$ = TR.expressions.IntegerFactor()); }
  | REAL_LITERAL                { TRANSLATE($$ = TR.expressions.RealFactor()); }
  | bool_literal                { TRANSLATE($$ = TR.expressions.BooleanFactor($1)); }
  | STRING_LITERAL              { TRANSLATE($$ = TR.expressions.StringFactor()); }
  | LPAREN expression RPAREN    { $$ = $2; }
  | NOT factor                  { TRANSLATE($$ = TR.expressions.NotFactor($2)); }
  | MINUS factor                { TRANSLATE($$ = TR.expressions.NegateFactor($2)); }
  | RANDB LPAREN RPAREN         { TRANSLATE($$ = TR.expressions.RandomBoolean()); }
  | RANDR LPAREN RPAREN         { TRANSLATE($$ = TR.expressions.RandomReal()); }
  | builtin
  | call                        { TRANSLATE($$ = TR.functions.CallValue($1)); }
  | name LBRACKET STAR int_value RBRACKET
      { TRANSLATE($$ = TR.expressions.ConstIndexElement($1, $4)); }
  | name LBRACKET expression RBRACKET
      { TRANSLATE($$ = TR.expressions.ExprIndexElement($1, $3)); }
  | name                        { TRANSLATE($$ = TR.expressions.VariableFactor($1)); }
  ;

builtin
  : MAX LPAREN simple_expression COMMA simple_expression RPAREN
      { TRANSLATE($$ = TR.expressions.MaxOf($3, $5)); }
  | MIN LPAREN simple_expression COMMA simple_expression RPAREN
      { TRANSLATE($$ = TR.expressions.MinOf($3, $5)); }
  | PRED LPAREN simple_expression RPAREN     { TRANSLATE($$ = TR.expressions.PredOf($3)); }
  | SUCC LPAREN simple_expression RPAREN     { TRANSLATE($$ = TR.expressions.SuccOf($3)); }
  | ABS LPAREN simple_expression RPAREN      { TRANSLATE($$ = TR.expressions.AbsOf($3)); }
  | INTEGER LPAREN simple_expression RPAREN
      { TRANSLATE($$ = TR.expressions.IntegerOf($3)); }
  | REAL LPAREN simple_expression RPAREN     { TRANSLATE($$ = TR.expressions.RealOf($3)); }
  | BUSY LPAREN name RPAREN                  { TRANSLATE($$ = TR.expressions.BusyOf($3)); }
  | ISEMPTY LPAREN name RPAREN
      { TRANSLATE($$ = TR.expressions.IsEmptyOf($3)); }
  ;

add_op
  : PLUS   { $$ = Code(TOK_PLUS); }
  | MINUS  { $$ = Code(TOK_MINUS); }
  | OR     { $$ = Code(TOK_OR); }
  ;

mul_op
  : STAR   { $$ = Code(TOK_STAR); }
  | SLASH  { $$ = Code(TOK_SLASH); }
  | AND    { $$ = Code(TOK_AND); }
  ;

rel_op
  : EQUAL     { $$ = Code(TOK_EQUAL); }
  | NOTEQUAL  { $$ = Code(TOK_NOTEQUAL); }
  | LT        { $$ = Code(TOK_LT); }
  | GT        { $$ = Code(TOK_GT); }
  | LE        { $$ = Code(TOK_LE); }
  | GE        { $$ = Code(TOK_GE); }
  ;

bool_literal
  : TRUE   { $$ = Code(TOK_TRUE); }
  | FALSE  { $$ = Code(TOK_FALSE); }
  ;

int_value
  : INTEGER_LITERAL  { $$ = TokenInt(ctx); }
  ;

real_value
  : REAL_LITERAL  { $$ = TokenReal(ctx); }
  ;

sign
  : PLUS    { $$ = Sign(1); }
  | MINUS   { $$ = Sign(-1); }
  | %empty  { $$ = Sign(1); }
  ;

depth
  : CARETS  { $$ = CaretCount(ctx); }
  | %empty  { $$ = veldor::ParseValue::Int(0); }
  ;

name
  : IDENTIFIER  { $$ = TokenName(ctx); }
  ;

%%

namespace {

int veldor_yylex(veldor::ParseValue* value, veldor::ParserContext& ctx) {
  *value = veldor::ParseValue();
  const int token = ctx.scanner.NextToken();
  if (ctx.scanner.HasFatalError() && !ctx.scanner_failed) {
    ctx.scanner_failed = true;
    ctx.messages.Report(ctx.scanner.FatalError());
  }
  return token;
}

// Bison's own texts: "syntax error" is reported as it is; running out of
// stack is the parser's stack overflow. After a scanner failure the parse is
// over, so the syntax errors it leads to are not reported.
void veldor_yyerror(veldor::ParserContext& ctx, const char* message) {
  if (ctx.scanner_failed) return;
  const std::string_view text(message);
  ctx.messages.Report(text == veldor::kSyntaxError ? veldor::kSyntaxError
                                                   : veldor::kStackOverflow);
}

}  // namespace

namespace veldor {

int RunGeneratedParser(ParserContext& context) { return yyparse(context); }

}  // namespace veldor
