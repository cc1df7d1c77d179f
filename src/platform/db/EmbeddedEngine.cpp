/*
 * Supplies the SQLite scalar functions that stand in for the server's GETDATE, CONVERT to date,
 * LEFT, RIGHT and LIKE, along with the clock those functions read, the declared-type mapping to
 * ADO numbers and the one date text form. Each function reads its arguments as UTF-8 through
 * argText and answers through resultText. The date functions go through parseDateText and
 * dateText, so every date they produce has the stored form. LIKE works in three steps: compileLike
 * turns the pattern into elements, likeMatches walks them over the value, and elemMatches tests
 * each element, with both sides case-folded. The only shared state is the pinned date, set by
 * setServerDate and read by serverDate.
 */
#include "platform/db/EmbeddedEngine.h"

#include "platform/db/Recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace db {

namespace {

// One pin for the whole process, kept in a function-local static. When it is empty, serverDate
// falls back to the environment and then the clock.
std::optional<QDateTime>& pinnedDate()
{
    static std::optional<QDateTime> date;
    return date;
}

QString argText(sqlite3_value* v)
{
    // Taken in its own statement before sqlite3_value_bytes, as SQLite requires, so the byte count
    // is that of this UTF-8 text. A number argument arrives here already converted to its text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is freed when this function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Registered with no arguments. It answers the pinned, environment or clock date in the stored
    // text form.
    resultText(ctx, dateText(serverDate()));
}

// CONVERT(DATETIME, x[, style]) after the rewrite: the text as a stored date, or the server's error.
void fnDateTime(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Null in, Null out before any parsing, so a Null column never raises the conversion error.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = argText(argv[0]).trimmed();
    // With no style argument, style 0 accepts any form parseDateText reads.
    const int style = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    QDateTime date = parseDateText(text);
    // Styles 102 (yyyy.mm.dd), 120/121 (yyyy-mm-dd hh:mi:ss[.mmm]) and 126 (ISO, with "T") are all
    // read by parseDateText; other styles are not part of the program's texts.
    if (style != 0 && style != 102 && style != 126 && style != 120 && style != 121)
        date = {};
    // Any other style, or text that parseDateText rejects (such as month 13), ends the statement
    // with the server's own message.
    if (!date.isValid()) {
        sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.",
                             -1);
        return;
    }
    // Seconds precision: any milliseconds read from the text are dropped here.
    resultText(ctx, dateText(date));
}

// LEFT(x, n) and RIGHT(x, n) after the rewrite: the first or last n characters of x as text
// (a number is read as its text, as the server converts it); Null in, Null out.
template <bool fromLeft> void fnSide(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    // A negative length is an error, as on the server. A length past the end is clamped below, so
    // LEFT of "abc" with 5 gives "abc", and with 0 gives empty text.
    if (n < 0) {
        sqlite3_result_error(ctx,
                             fromLeft ? "Invalid length parameter passed to the left function."
                                      : "Invalid length parameter passed to the right function.",
                             -1);
        return;
    }
    const QString text = argText(argv[0]);
    const auto count = static_cast<qsizetype>(std::min<sqlite3_int64>(n, text.size()));
    resultText(ctx, fromLeft ? text.left(count) : text.right(count));
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A Null pattern or value gives Null, not false.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar escape;
    // A Null escape argument counts as no escape; a given escape must be exactly one character.
    if (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "The ESCAPE clause must be one character.", -1);
            return;
        }
        escape = e[0];
    }
    sqlite3_result_int(ctx, likeMatches(argText(argv[0]), argText(argv[1]), escape) ? 1 : 0);
}

// One compiled pattern position. A Class keeps its members as triples of a marker ('=' for a
// single character, '-' for a range), a low and a high folded character, so "[a-cx]" becomes
// "-ac=xx" and every member is tested as a range.
struct LikeElem {
    enum Kind { Any, One, Literal, Class } kind;
    QChar c;
    QString members; // Class: single characters and ranges "a-z" as triples
    bool negate = false;
};

// Both the pattern and the value pass through this, which makes every comparison case-insensitive.
QChar fold(QChar c)
{
    return c.toCaseFolded();
}

std::vector<LikeElem> compileLike(const QString& pattern, QChar escape)
{
    std::vector<LikeElem> out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // The escape makes the next character literal, even %, _ or [. An escape as the last
        // character falls through and is read as itself or as a wildcard.
        if (!escape.isNull() && c == escape && i + 1 < pattern.size()) {
            out.push_back({LikeElem::Literal, fold(pattern[++i]), {}, false});
        } else if (c == u'%') {
            // Runs of % collapse into one Any; this does not change what matches, but it keeps
            // likeMatches from backtracking over each of them.
            if (out.empty() || out.back().kind != LikeElem::Any)
                out.push_back({LikeElem::Any, {}, {}, false});
        } else if (c == u'_') {
            out.push_back({LikeElem::One, {}, {}, false});
        } else if (c == u'[') {
            // The search starts one past the first member, so a ']' right after '[' is a member:
            // "[]a]" matches ']' or 'a'.
            const qsizetype close = pattern.indexOf(u']', i + 2);
            if (close < 0) {
                // With no closing bracket, the '[' is an ordinary character.
                out.push_back({LikeElem::Literal, fold(c), {}, false});
                continue;
            }
            LikeElem e{LikeElem::Class, {}, {}, false};
            qsizetype k = i + 1;
            // '^' negates only when a member follows it, so "[^]" is a class holding the single
            // character '^'.
            if (pattern[k] == u'^' && k + 1 < close) {
                e.negate = true;
                ++k;
            }
            for (; k < close; ++k) {
                // A range needs a character after '-' before the bracket, so "[a-]" is the two
                // members 'a' and '-'.
                if (k + 2 < close && pattern[k + 1] == u'-') {
                    e.members += u'-';
                    e.members += fold(pattern[k]);
                    e.members += fold(pattern[k + 2]);
                    k += 2;
                } else {
                    e.members += u'=';
                    e.members += fold(pattern[k]);
                    e.members += fold(pattern[k]);
                }
            }
            out.push_back(std::move(e));
            // The loop's ++i then steps past ']'.
            i = close;
        } else {
            out.push_back({LikeElem::Literal, fold(c), {}, false});
        }
    }
    return out;
}

bool elemMatches(const LikeElem& e, QChar folded)
{
    switch (e.kind) {
    case LikeElem::One:
        return true;
    case LikeElem::Literal:
        return e.c == folded;
    case LikeElem::Class: {
        bool in = false;
        // A member matches when the folded character lies between its low and high; the marker is
        // never read. negate then flips the outcome.
        for (qsizetype k = 0; k + 3 <= e.members.size() && !in; k += 3)
            in = folded >= e.members[k + 1] && folded <= e.members[k + 2];
        return in != e.negate;
    }
    // likeMatches handles Any itself and never passes it here.
    case LikeElem::Any:
        return false;
    }
    return false;
}

} // namespace

void setServerDate(std::optional<QDateTime> date)
{
    pinnedDate() = std::move(date);
}

QDateTime serverDate()
{
    // Order of precedence: the pin, then the environment variable, then the local clock.
    if (pinnedDate())
        return *pinnedDate();
    // Read again on each call, not cached. A value parseDateText rejects is ignored, and the clock
    // answers.
    const QString env = qEnvironmentVariable("QUORVALINDO_SERVER_DATE");
    if (!env.isEmpty()) {
        const QDateTime d = parseDateText(env);
        if (d.isValid())
            return d;
    }
    return QDateTime::currentDateTime();
}

bool likeMatches(const QString& pattern, const QString& value, QChar escape)
{
    const auto elems = compileLike(pattern, escape);
    const qsizetype m = static_cast<qsizetype>(elems.size());
    const qsizetype n = value.size();
    // starP and starV remember the last Any and the value position it was entered at. On a
    // mismatch, that Any absorbs one more character and matching resumes after it. For example,
    // with "a%c" on "abc", a matches, % records v=1, c fails on b, % takes b, and c matches c.
    qsizetype p = 0, v = 0, starP = -1, starV = 0;
    while (v < n) {
        if (p < m && elems[p].kind != LikeElem::Any && elemMatches(elems[p], fold(value[v]))) {
            ++p;
            ++v;
        } else if (p < m && elems[p].kind == LikeElem::Any) {
            starP = p++;
            starV = v;
        } else if (starP >= 0) {
            p = starP + 1;
            v = ++starV;
        } else {
            // A mismatch with no earlier Any to widen ends the match.
            return false;
        }
    }
    // Trailing % elements match the empty rest, so "ab%" matches "ab".
    while (p < m && elems[p].kind == LikeElem::Any)
        ++p;
    return p == m;
}

void registerEmbeddedFunctions(sqlite3* h)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // GETDATE() is one value for the whole statement, as the server evaluates it once per query:
    // declared deterministic, the engine reads the clock once instead of once per row.
    sqlite3_create_function_v2(h, "getdate", 0, det, nullptr, fnGetDate, nullptr, nullptr, nullptr);
    // Both arities are bound to the same function, which reads argc to find the optional style.
    sqlite3_create_function_v2(h, "q_datetime", 1, det, nullptr, fnDateTime, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "q_datetime", 2, det, nullptr, fnDateTime, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "q_left", 2, det, nullptr, fnSide<true>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "q_right", 2, det, nullptr, fnSide<false>, nullptr, nullptr, nullptr);
    // "a REGEXP p [ESCAPE e]" calls regexp(p, a[, e]): the rewrite sends the patterns that SQLite's
    // own LIKE would read otherwise than the server here (SqlRewrite.h).
    sqlite3_create_function_v2(h, "regexp", 2, det, nullptr, fnLike, nullptr, nullptr, nullptr);
    // The three-argument form carries the ESCAPE character through to fnLike.
    sqlite3_create_function_v2(h, "regexp", 3, det, nullptr, fnLike, nullptr, nullptr, nullptr);
}

void registerEmbeddedFunctionsOnEveryConnection()
{
    // The function-local static runs its initializer once per process however often this is
    // called. The extension applies to connections opened after it.
    static const int once = [] {
        // sqlite3_auto_extension() takes the entry point as a plain function pointer.
        return sqlite3_auto_extension(
            reinterpret_cast<void (*)()>(+[](sqlite3* h, const char**, const void*) -> int {
                registerEmbeddedFunctions(h);
                return SQLITE_OK;
            }));
    }();
    (void)once;
}

// Fixed widths for numeric, boolean and date types. Sized text types and unknown types get 0,
// which adoTypeFromDeclared replaces for the char kinds.
int adoDefaultSize(int type)
{
    switch (type) {
    case adSmallInt:
        return 2;
    case adInteger:
        return 4;
    case adSingle:
        return 4;
    case adDouble:
        return 8;
    case adCurrency:
        return 8;
    case adBoolean:
        return 2;
    case adTinyInt:
    case adUnsignedTinyInt:
        return 1;
    case adBigInt:
        return 8;
    case adNumeric:
        return 19;
    case adDBTimeStamp:
    case adDate:
        return 16;
    case adLongVarChar:
    case adLongVarBinary:
        return 2147483647;
    case adLongVarWChar:
        return 1073741823;
    default:
        return 0;
    }
}

int adoTypeFromDeclared(const QString& declared, int* definedSize)
{
    // Matching is case-insensitive on the trimmed text, and only the part before '(' names the
    // type.
    QString t = declared.trimmed().toLower();
    int size = 0;
    bool max = false;
    const qsizetype paren = t.indexOf(u'(');
    if (paren >= 0) {
        const QString inside = t.mid(paren + 1, t.indexOf(u')', paren) - paren - 1).trimmed();
        // "max" selects the long forms of varchar and nvarchar; its toInt is 0, so size stays 0.
        // Only the first number counts: "decimal(19,4)" reads 19, unused since decimal takes its
        // default size.
        max = inside == QLatin1String("max");
        size = inside.section(u',', 0, 0).trimmed().toInt();
        t = t.left(paren).trimmed();
    }
    // Stays 0 for any name not listed, an empty one included.
    int type = 0;
    if (t == QLatin1String("int") || t == QLatin1String("integer"))
        type = adInteger;
    else if (t == QLatin1String("smallint"))
        type = adSmallInt;
    else if (t == QLatin1String("tinyint"))
        type = adUnsignedTinyInt;
    else if (t == QLatin1String("bigint"))
        type = adBigInt;
    else if (t == QLatin1String("bit") || t == QLatin1String("boolean"))
        type = adBoolean;
    else if (t == QLatin1String("real"))
        type = adSingle;
    else if (t == QLatin1String("float") || t == QLatin1String("double"))
        type = adDouble;
    else if (t == QLatin1String("money") || t == QLatin1String("smallmoney"))
        type = adCurrency;
    else if (t == QLatin1String("decimal") || t == QLatin1String("numeric"))
        type = adNumeric;
    else if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") ||
             t == QLatin1String("datetime2") || t == QLatin1String("date"))
        type = adDBTimeStamp;
    else if (t == QLatin1String("char"))
        type = adChar;
    else if (t == QLatin1String("varchar"))
        type = max ? adLongVarChar : adVarChar;
    else if (t == QLatin1String("nchar"))
        type = adWChar;
    else if (t == QLatin1String("nvarchar"))
        type = max ? adLongVarWChar : adVarWChar;
    else if (t == QLatin1String("text"))
        type = adLongVarChar;
    else if (t == QLatin1String("ntext"))
        type = adLongVarWChar;
    else if (t == QLatin1String("image") || t == QLatin1String("blob") || t == QLatin1String("varbinary"))
        type = adLongVarBinary;
    // Char kinds with a positive size keep it ("varchar(50)" gives 50). Unsized ones get 1 for
    // char and nchar, or 8000 for varchar and nvarchar, and all other types take adoDefaultSize.
    if (definedSize) {
        const bool sized = type == adChar || type == adVarChar || type == adWChar || type == adVarWChar;
        *definedSize = sized && size > 0 ? size : adoDefaultSize(type);
        if (sized && size <= 0)
            *definedSize = type == adChar || type == adWChar ? 1 : 8000;
    }
    return type;
}

QString dateText(const QDateTime& value)
{
    // Whole seconds, no fraction, with a space between date and time: the form parseDateText reads
    // back.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// The date and time of a stored date text; false when it is not one.
bool splitDateText(QStringView s, QDate& date, QTime& time)
{
    // Reads count digits at a fixed offset, failing when the text is too short or a character is
    // not a digit.
    auto digits = [&](qsizetype at, int count, int& out) {
        if (at + count > s.size())
            return false;
        out = 0;
        for (int k = 0; k < count; ++k) {
            const QChar c = s[at + k];
            if (c < u'0' || c > u'9')
                return false;
            out = out * 10 + (c.unicode() - u'0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, se = 0, ms = 0;
    // Fixed layout: a four-digit year at 0, a two-digit month at 5 and a day at 8. Anything
    // shorter than ten characters fails.
    if (!digits(0, 4, y) || s.size() < 10 || !digits(5, 2, mo) || !digits(8, 2, d))
        return false;
    const QChar sep = s[4];
    // Both separators must be the same one of '-', '.' or '/', so a text mixing '-' and '/' fails.
    if ((sep != u'-' && sep != u'.' && sep != u'/') || s[7] != sep)
        return false;
    qsizetype i = 10;
    // Anything past the date must be a space or 'T' followed by hh:mm. Seconds, then a fraction,
    // may follow only in that order.
    if (i < s.size()) {
        if ((s[i] != u' ' && s[i] != u'T') || !digits(i + 1, 2, h) || i + 3 >= s.size() || s[i + 3] != u':' ||
            !digits(i + 4, 2, mi))
            return false;
        i += 6;
        if (i < s.size()) {
            if (s[i] != u':' || !digits(i + 1, 2, se))
                return false;
            i += 3;
            if (i < s.size()) {
                if (s[i] != u'.')
                    return false;
                int frac = 0, scale = 1;
                qsizetype k = i + 1;
                // Any number of fraction digits is accepted, but only the first three are kept:
                // ".5" gives frac 5, scale 10 and 500 ms, while ".123456" gives 123 ms.
                for (; k < s.size() && s[k] >= u'0' && s[k] <= u'9'; ++k) {
                    if (scale < 1000) {
                        frac = frac * 10 + (s[k].unicode() - u'0');
                        scale *= 10;
                    }
                }
                // A non-digit after the fraction, or a lone '.', fails.
                if (k != s.size() || k == i + 1)
                    return false;
                ms = frac * (1000 / scale);
            }
        }
    }
    date = QDate(y, mo, d);
    time = QTime(h, mi, se, ms);
    // QDate and QTime reject impossible values such as month 13 or hour 24, which the digit checks
    // alone let through.
    return date.isValid() && time.isValid();
}

} // namespace

QDateTime parseDateText(QStringView s)
{
    QDate date;
    QTime time;
    if (!splitDateText(s, date, time))
        return {};
    // Builds a local date-time, which costs a time-zone look-up; isDateText avoids that cost.
    return QDateTime(date, time);
}

bool isDateText(QStringView s)
{
    QDate date;
    QTime time;
    return splitDateText(s, date, time);
}

} // namespace db
