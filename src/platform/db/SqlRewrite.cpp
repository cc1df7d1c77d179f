/*
 * Splits the statement into tokens so that each literal, bracketed or double-quoted name and
 * comment is one token no rewrite can match, then runs the passes over that list and joins the
 * token texts back. The passes either edit a token's text or blank it to an empty Space token, so
 * the positions a scan holds stay valid; only the TOP pass inserts a token. selectTable and
 * countMarkers use the same tokenizer, so a FROM or a "?" inside a literal or a comment is never
 * counted.
 */
#include "platform/db/SqlRewrite.h"

#include <vector>

namespace db {

namespace {

enum class Kind { Space, Comment, Word, String, Bracketed, Quoted, Punct };

struct Token {
    Kind kind;
    QString text;
};

bool isWordChar(QChar c)
{
    // Digits are word characters, so a number such as 10 is a Word token, which is why TOP expects
    // a Word for its count.
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// Reads a literal closed by `close`, where a doubled `close` stands for itself.
qsizetype literalEnd(const QString& s, qsizetype i, QChar close)
{
    // Steps past the opening character at i. Example "'it''s'" from 0: the pair at 3 and 4 is
    // stepped over and the call returns 7, one past the closing quote. An unclosed literal returns
    // s.size(), so it takes the rest of the text.
    ++i;
    while (i < s.size()) {
        if (s[i] == close) {
            if (i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        qsizetype j = i + 1;
        // Each branch sets j one past the token's end; a character that no branch claims becomes a
        // one-character Punct token, which is what isPunct relies on.
        Kind kind = Kind::Punct;
        if (c.isSpace()) {
            while (j < s.size() && s[j].isSpace())
                ++j;
            kind = Kind::Space;
        } else if (c == u'-' && j < s.size() && s[j] == u'-') {
            while (j < s.size() && s[j] != u'\n')
                ++j;
            kind = Kind::Comment;
        } else if (c == u'/' && j < s.size() && s[j] == u'*') {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), j + 1);
            j = end < 0 ? s.size() : end + 2;
            kind = Kind::Comment;
        } else if (c == u'\'') {
            j = literalEnd(s, i, u'\'');
            kind = Kind::String;
        } else if ((c == u'N' || c == u'n') && j < s.size() && s[j] == u'\'' &&
                   (out.empty() || out.back().kind != Kind::Word)) {
            // N'..': the national-character prefix is dropped.
            const qsizetype end = literalEnd(s, j, u'\'');
            // Example "N'ab'": the literal starts at the quote, so the token text is "'ab'".
            out.push_back({Kind::String, s.mid(j, end - j)});
            i = end;
            continue;
        } else if (c == u'[') {
            j = literalEnd(s, i, u']');
            kind = Kind::Bracketed;
        } else if (c == u'"') {
            j = literalEnd(s, i, u'"');
            kind = Kind::Quoted;
        } else if (isWordChar(c)) {
            while (j < s.size() && isWordChar(s[j]))
                ++j;
            kind = Kind::Word;
        }
        out.push_back({kind, s.mid(i, j - i)});
        i = j;
    }
    return out;
}

bool isWord(const Token& t, const char* word)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Token& t, char16_t c)
{
    return t.kind == Kind::Punct && t.text.size() == 1 && t.text[0] == c;
}

// Next token that is not blank or a comment, from i on; tokens.size() when none.
std::size_t nextSolid(const std::vector<Token>& tokens, std::size_t i)
{
    while (i < tokens.size() && (tokens[i].kind == Kind::Space || tokens[i].kind == Kind::Comment))
        ++i;
    return i;
}

void erase(std::vector<Token>& tokens, std::size_t from, std::size_t to)
{
    // Blanking instead of removing keeps the positions held by the loops; an empty text adds
    // nothing when the tokens are joined.
    for (std::size_t k = from; k < to && k < tokens.size(); ++k)
        tokens[k] = {Kind::Space, QString()};
}

// TOP n after SELECT [DISTINCT|ALL]: removed, and LIMIT n placed where that SELECT ends (the
// parenthesis that closes its level, the ";" at its level, or the end of the text).
void rewriteTop(std::vector<Token>& tokens)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!isWord(tokens[i], "SELECT"))
            continue;
        // Blanks and comments may stand between SELECT, DISTINCT or ALL, TOP and the count.
        std::size_t k = nextSolid(tokens, i + 1);
        if (k < tokens.size() && (isWord(tokens[k], "DISTINCT") || isWord(tokens[k], "ALL")))
            k = nextSolid(tokens, k + 1);
        if (k >= tokens.size() || !isWord(tokens[k], "TOP"))
            continue;
        const std::size_t top = k;
        std::size_t n = nextSolid(tokens, k + 1);
        bool paren = false;
        if (n < tokens.size() && isPunct(tokens[n], u'(')) {
            paren = true;
            n = nextSolid(tokens, n + 1);
        }
        // A count that is not a single Word token (an expression, a subquery) leaves the statement
        // as written.
        if (n >= tokens.size() || tokens[n].kind != Kind::Word)
            continue;
        const QString count = tokens[n].text;
        std::size_t last = n;
        if (paren) {
            last = nextSolid(tokens, n + 1);
            if (last >= tokens.size() || !isPunct(tokens[last], u')'))
                continue;
        }
        // Removes TOP, the count and, for TOP (n), both parentheses with the blanks between them;
        // the blank before TOP stays.
        erase(tokens, top, last + 1);
        int depth = 0;
        std::size_t end = last + 1;
        // The scan starts after the removed tokens, so their parentheses are not counted; a ")" at
        // depth 0 closes the subquery this SELECT sits in.
        for (; end < tokens.size(); ++end) {
            if (isPunct(tokens[end], u'('))
                ++depth;
            else if (isPunct(tokens[end], u')')) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && isPunct(tokens[end], u';'))
                break;
        }
        // Before the blanks and comments that end the statement, so a trailing "--" cannot hide it.
        std::size_t at = end;
        // Example "SELECT TOP 5 a FROM t -- x": the end is the end of the text, the comment and
        // the blank before it are passed over, and " LIMIT 5" goes right after "t", giving "SELECT
        // a FROM t LIMIT 5 -- x".
        while (at > last + 1 && (tokens[at - 1].kind == Kind::Space || tokens[at - 1].kind == Kind::Comment))
            --at;
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(at), Token{Kind::Word, " LIMIT " + count});
    }
}

bool isName(const Token& t)
{
    return t.kind == Kind::Word || t.kind == Kind::Bracketed;
}

bool isOwner(const Token& t)
{
    return isWord(t, "NORQ") ||
           (t.kind == Kind::Bracketed && t.text.compare(QLatin1String("[norq]"), Qt::CaseInsensitive) == 0);
}

// NORQ.Tabla.* -> Tabla.*: SQLite takes "schema.table" everywhere but before ".*".
void rewriteOwnerStar(std::vector<Token>& tokens)
{
    // The five tokens must be adjacent, with no blanks around the dots; a "." before the owner
    // makes it part of a longer name, which is left alone. Only the owner and its dot are blanked.
    for (std::size_t i = 0; i + 4 < tokens.size(); ++i) {
        if (isOwner(tokens[i]) && isPunct(tokens[i + 1], u'.') && isName(tokens[i + 2]) &&
            isPunct(tokens[i + 3], u'.') && isPunct(tokens[i + 4], u'*') &&
            (i == 0 || !isPunct(tokens[i - 1], u'.')))
            erase(tokens, i, i + 2);
    }
}

void rewriteFunctions(std::vector<Token>& tokens)
{
    auto isCall = [&](std::size_t i) {
        const std::size_t open = nextSolid(tokens, i + 1);
        return open < tokens.size() && isPunct(tokens[open], u'(');
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (isWord(tokens[i], "ISNULL")) {
            if (isCall(i))
                tokens[i].text = QStringLiteral("IFNULL");
        } else if (isWord(tokens[i], "LEFT") || isWord(tokens[i], "RIGHT")) {
            // Only the call: LEFT JOIN and LEFT OUTER JOIN are followed by a word, not "(".
            if (isCall(i))
                tokens[i].text =
                    isWord(tokens[i], "LEFT") ? QStringLiteral("q_left") : QStringLiteral("q_right");
        } else if (isWord(tokens[i], "CONVERT")) {
            const std::size_t open = nextSolid(tokens, i + 1);
            if (open >= tokens.size() || !isPunct(tokens[open], u'('))
                continue;
            const std::size_t type = nextSolid(tokens, open + 1);
            if (type >= tokens.size())
                continue;
            const bool datetime =
                isWord(tokens[type], "DATETIME") ||
                (tokens[type].kind == Kind::Bracketed &&
                 tokens[type].text.compare(QLatin1String("[datetime]"), Qt::CaseInsensitive) == 0);
            const std::size_t comma = nextSolid(tokens, type + 1);
            if (!datetime || comma >= tokens.size() || !isPunct(tokens[comma], u','))
                continue;
            tokens[i].text = QStringLiteral("q_datetime");
            // For CONVERT(DATETIME, x, 102) the type and its comma are blanked, leaving
            // "q_datetime( x, 102)"; a CONVERT to any other type, or with no comma after the type,
            // is left as written.
            erase(tokens, open + 1, comma + 1);
        }
    }
}

} // namespace

TableName selectTable(const QString& sql)
{
    // The first FROM at parenthesis depth 0 decides, so a FROM inside a subquery of the select
    // list is passed over.
    const auto tokens = tokenize(sql);
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (isPunct(tokens[i], u'('))
            ++depth;
        else if (isPunct(tokens[i], u')'))
            --depth;
        if (depth != 0 || !isWord(tokens[i], "FROM"))
            continue;
        TableName name;
        std::size_t k = nextSolid(tokens, i + 1);
        // Reads a dotted chain of names with no blanks around the dots. Example "FROM
        // NORQ.[Con]]sumo]" gives written "NORQ.[Con]]sumo]" and bare "Con]sumo". A FROM followed
        // by "(" or by nothing returns both empty.
        while (k < tokens.size() && (tokens[k].kind == Kind::Word || tokens[k].kind == Kind::Bracketed)) {
            name.written += tokens[k].text;
            name.bare = tokens[k].text;
            if (tokens[k].kind == Kind::Bracketed)
                name.bare =
                    name.bare.mid(1, name.bare.size() - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
            if (k + 1 < tokens.size() && isPunct(tokens[k + 1], u'.')) {
                name.written += u'.';
                k += 2;
            } else {
                break;
            }
        }
        return name;
    }
    return {};
}

int countMarkers(const QString& sql)
{
    int n = 0;
    for (const auto& t : tokenize(sql))
        n += isPunct(t, u'?') ? 1 : 0;
    return n;
}

QString rewriteForEmbedded(const QString& tsql)
{
    auto tokens = tokenize(tsql);
    // Tokens blanked by an earlier pass are empty Space tokens, which nextSolid passes over in the
    // later passes.
    rewriteFunctions(tokens);
    rewriteOwnerStar(tokens);
    rewriteTop(tokens);
    QString out;
    out.reserve(tsql.size() + 16);
    for (const auto& t : tokens)
        out += t.text;
    return out;
}

} // namespace db
