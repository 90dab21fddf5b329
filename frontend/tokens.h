// Token codes shared by the scanner, the grammar and the translation
// actions (which use some of them as values, e.g. operator and timer kinds).
#ifndef VELDOR_FRONTEND_TOKENS_H_
#define VELDOR_FRONTEND_TOKENS_H_

namespace veldor::token {

inline constexpr int kEndOfInput = 0;
inline constexpr int kErrorToken = 256;
inline constexpr int kAbort = 257;  // keyword
inline constexpr int kAbs = 258;  // keyword
inline constexpr int kAnd = 260;  // keyword
inline constexpr int kArray = 261;  // keyword
inline constexpr int kAsm = 262;  // keyword
inline constexpr int kAssign = 263;
inline constexpr int kBoolean = 264;  // keyword
inline constexpr int kBreak = 265;  // keyword
inline constexpr int kBusy = 266;  // keyword
inline constexpr int kCase = 267;  // keyword
inline constexpr int kChannel = 268;  // keyword
inline constexpr int kStringLiteral = 269;
inline constexpr int kChoose = 270;  // keyword
inline constexpr int kColon = 271;
inline constexpr int kComma = 272;
inline constexpr int kConst = 273;  // keyword
inline constexpr int kContinue = 274;  // keyword
inline constexpr int kCycle = 275;  // keyword
inline constexpr int kDelay = 276;  // keyword
inline constexpr int kIntegerLiteral = 277;
inline constexpr int kDo = 278;  // keyword
inline constexpr int kDot = 279;
inline constexpr int kDotdot = 280;
inline constexpr int kElse = 281;  // keyword
inline constexpr int kEndasm = 282;  // keyword
inline constexpr int kEndchoose = 283;  // keyword
inline constexpr int kEnddef = 284;  // keyword
inline constexpr int kEndlock = 285;  // keyword
inline constexpr int kEndpar = 286;  // keyword
inline constexpr int kEndrecord = 287;  // keyword
inline constexpr int kEndseq = 288;  // keyword
inline constexpr int kEqual = 289;
inline constexpr int kException = 290;  // keyword
inline constexpr int kFalse = 291;  // keyword
inline constexpr int kFrom = 292;  // keyword
inline constexpr int kFunction = 293;  // keyword
inline constexpr int kGe = 294;
inline constexpr int kGt = 295;
inline constexpr int kGuard = 296;  // keyword
inline constexpr int kCarets = 297;
inline constexpr int kIdentifier = 298;
inline constexpr int kIf = 299;  // keyword
inline constexpr int kInteger = 300;  // keyword
inline constexpr int kIs = 301;  // keyword
inline constexpr int kIsempty = 302;  // keyword
inline constexpr int kLbracket = 303;
inline constexpr int kLe = 304;
inline constexpr int kLock = 305;  // keyword
inline constexpr int kLparen = 306;
inline constexpr int kLt = 307;
inline constexpr int kMinus = 308;
inline constexpr int kMacro = 309;  // keyword
inline constexpr int kMax = 310;  // keyword
inline constexpr int kMin = 311;  // keyword
inline constexpr int kVeldor = 312;  // keyword
inline constexpr int kNil = 313;  // keyword
inline constexpr int kNoreset = 314;  // keyword
inline constexpr int kNot = 315;  // keyword
inline constexpr int kNotequal = 316;
inline constexpr int kOf = 317;  // keyword
inline constexpr int kOr = 318;  // keyword
inline constexpr int kPar = 319;  // keyword
inline constexpr int kPlus = 320;
inline constexpr int kPred = 321;  // keyword
inline constexpr int kPropagate = 322;  // keyword
inline constexpr int kRbracket = 323;
inline constexpr int kRaise = 324;  // keyword
inline constexpr int kRandb = 325;  // keyword
inline constexpr int kRandr = 326;  // keyword
inline constexpr int kRealLiteral = 327;
inline constexpr int kReal = 328;  // keyword
inline constexpr int kReceive = 329;  // keyword
inline constexpr int kRecord = 330;  // keyword
inline constexpr int kRepeat = 331;  // keyword
inline constexpr int kReset = 332;  // keyword
inline constexpr int kRetry = 333;  // keyword
inline constexpr int kReturn = 334;  // keyword
inline constexpr int kRparen = 335;
inline constexpr int kSemicolon = 336;
inline constexpr int kSend = 337;  // keyword
inline constexpr int kSeq = 338;  // keyword
inline constexpr int kSkip = 340;  // keyword
inline constexpr int kSlash = 341;
inline constexpr int kStar = 342;
inline constexpr int kStart = 343;  // keyword
inline constexpr int kStop = 344;  // keyword
inline constexpr int kSucc = 345;  // keyword
inline constexpr int kThen = 346;  // keyword
inline constexpr int kTo = 347;  // keyword
inline constexpr int kTrue = 348;  // keyword
inline constexpr int kTry = 349;  // keyword
inline constexpr int kType = 350;  // keyword
inline constexpr int kUntil = 351;  // keyword
inline constexpr int kVar = 352;  // keyword
inline constexpr int kWait = 353;  // keyword
inline constexpr int kWhen = 354;  // keyword
inline constexpr int kWhile = 355;  // keyword
inline constexpr int kWith = 356;  // keyword
inline constexpr int kIllegal = 357;

}  // namespace veldor::token

#endif  // VELDOR_FRONTEND_TOKENS_H_
