// The Notebook calculator's grammar. Each action computes its value at
// once; a value is a double. An arithmetic fault ends the line (YYABORT)
// with a message; a syntax error discards the line (error recovery at the
// start of the input only).

%define api.pure full
%define api.prefix {notebook_yy}
%parse-param {veldor::Evaluator::Context& ctx}
%lex-param {veldor::Evaluator::Context& ctx}

%code requires {
#include "notebook/evaluator.h"
#include "notebook/calculator_context.h"
}

%code {
namespace {
int notebook_yylex(double* value, veldor::Evaluator::Context& ctx);
void notebook_yyerror(veldor::Evaluator::Context& ctx, const char* message);
}  // namespace
#define YYMAXDEPTH 1024
}

%define api.value.type {double}

%token NUM VAR
%token COS EXP LN LOG PI RAND ROUND SIN SQRT TAN TRUNC
%token ILLEGAL

%left ',' '?'
%left '&' '|'
%left '>' '<' '='
%left '+' '-'
%left '*' '/'
%left '^'
%precedence '!'
%precedence NEG '~'

%%

input
  : %empty
  | input '\n'                  { YYACCEPT; }
  | input expr '\n'             { ctx.Append($2); }
  | input VAR ':' expr '\n'     { ctx.Store($2, $4); ctx.Append($4); }
  | error '\n'                  { yyerrok; }
  ;

expr
  : expr ',' expr                       { $$ = $3; }
  | expr '?' '(' expr '#' expr ')'      { $$ = $1 != 0 ? $4 : $6; }
  | expr '&' expr                       { $$ = ($1 != 0 && $3 != 0) ? 1 : 0; }
  | expr '|' expr                       { $$ = ($1 != 0 || $3 != 0) ? 1 : 0; }
  | '~' expr                            { $$ = $2 == 0 ? 1 : 0; }
  | expr '>' expr                       { $$ = $1 > $3 ? 1 : 0; }
  | expr '<' expr                       { $$ = $1 < $3 ? 1 : 0; }
  | expr '=' expr                       { $$ = $1 == $3 ? 1 : 0; }
  | expr '+' expr                       { if (!ctx.Checked($1 + $3, &$$)) YYABORT; }
  | expr '-' expr                       { if (!ctx.Checked($1 - $3, &$$)) YYABORT; }
  | expr '*' expr                       { if (!ctx.Checked($1 * $3, &$$)) YYABORT; }
  | expr '/' expr                       { if (!ctx.Quotient($1, $3, &$$)) YYABORT; }
  | expr '^' expr                       { if (!ctx.Power($1, $3, &$$)) YYABORT; }
  | '(' expr ')'                        { $$ = $2; }
  | '-' expr %prec NEG                  { $$ = -$2; }
  | expr '!'                            { $$ = veldor::Factorial($1); }
  | COS '(' expr ')'                    { $$ = veldor::Cosine($3); }
  | SIN '(' expr ')'                    { $$ = veldor::Sine($3); }
  | TAN '(' expr ')'                    { if (!ctx.Checked(std::tan($3), &$$)) YYABORT; }
  | SQRT '(' expr ')'                   { if (!ctx.SquareRoot($3, &$$)) YYABORT; }
  | PI                                  { $$ = 3.141592653589793; }
  | EXP '(' expr ')'                    { if (!ctx.Checked(std::exp($3), &$$)) YYABORT; }
  | LOG '(' expr ')'                    { if (!ctx.Logarithm($3, 10, &$$)) YYABORT; }
  | LN '(' expr ')'                     { if (!ctx.Logarithm($3, 0, &$$)) YYABORT; }
  | TRUNC '(' expr ')'                  { $$ = std::trunc($3); }
  | ROUND '(' expr ')'                  { $$ = std::nearbyint($3); }
  | RAND                                { $$ = ctx.Random(); }
  | NUM                                 { $$ = $1; }
  | VAR                                 { $$ = ctx.Load($1); }
  ;

%%

namespace {

int notebook_yylex(double* value, veldor::Evaluator::Context& ctx) { return ctx.NextToken(value); }

void notebook_yyerror(veldor::Evaluator::Context& ctx, const char* message) {
  ctx.Report(message);
}

}  // namespace

namespace veldor {

bool RunCalculatorParser(Evaluator::Context& ctx) { return notebook_yyparse(ctx) == 0; }

}  // namespace veldor
