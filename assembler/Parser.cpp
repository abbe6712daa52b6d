// The second stage of an assembly: the statements of the token list become machine code. The
// records of the opcode and operand tokens are placed into consecutive RAM cells, labels get their
// addresses, jump operands are marked for the jump resolution, and the list file is written.

#include <unordered_map>

#include "machine/Opcodes.h"
#include "machine/Taaa.h"

namespace ferrule {

namespace {

// The opcode of a mnemonic with these operand kinds, the nth such entry of the one opcode table.
constexpr int OpcodeOf(std::string_view mnemonic, Operand op1, Operand op2, int nth = 0) {
    for (const auto& op : kOpcodes)
        if (op.mnemonic == mnemonic && op.op1 == op1 && op.op2 == op2 && nth-- == 0) return op.code;
    return -1;
}

// Opcodes of the statement forms whose encoding is not just "mnemonic + operand kinds".
constexpr int kMovRegNum = OpcodeOf("MOV", Operand::Reg, Operand::Num);
constexpr int kMovRegAddr = OpcodeOf("MOV", Operand::Reg, Operand::Addr);
constexpr int kMovAddrReg = OpcodeOf("MOV", Operand::Addr, Operand::Reg);
constexpr int kMovRegRegAddr = OpcodeOf("MOV", Operand::Reg, Operand::Reg, 0); // MOV reg,[reg]
constexpr int kMovRegAddrReg = OpcodeOf("MOV", Operand::Reg, Operand::Reg, 1); // MOV [reg],reg
constexpr int kCmpRegReg = OpcodeOf("CMP", Operand::Reg, Operand::Reg);
constexpr int kCmpRegNum = OpcodeOf("CMP", Operand::Reg, Operand::Num);
constexpr int kCmpRegAddr = OpcodeOf("CMP", Operand::Reg, Operand::Addr);
static_assert(kMovRegNum == 0xD0 && kMovRegAddr == 0xD1 && kMovAddrReg == 0xD2 && kMovRegRegAddr == 0xD3 &&
              kMovRegAddrReg == 0xD4 && kCmpRegReg == 0xDA && kCmpRegNum == 0xDB && kCmpRegAddr == 0xDC);

const std::string kExpectReg = "Expected AL, BL, CL or DL.  Got ";
const std::string kExpectRegNoStop = "Expected AL, BL, CL or DL  Got ";
const std::string kExpectHex = "Expected a hexadecimal number.  Got ";
const std::string kExpectHexOrReg = "Expected a hexadecimal number, AL, BL, CL or DL.  Got ";
const std::string kExpectHexOrRegNoStop = "Expected a hexadecimal number, AL, BL, CL or DL  Got ";
const std::string kBadLabel = "Labels should begin with a character and contain A..Z, a..z, 0..9 or _.";

enum class Form { OneRegister, Arithmetic, Move, Compare, JumpForm, Port, Address, NoOperand, Org, Db };

struct Statement {
    Form form;
    int opcode;  // the form's opcode (for arithmetic: the register-number form)
    int opcode2; // arithmetic: the register-register form
};

// Every mnemonic the parser knows, with its form and opcodes from the opcode table.
const std::unordered_map<std::string_view, Statement>& Statements() {
    static const auto table = [] {
        std::unordered_map<std::string_view, Statement> t;
        for (const auto& op : kOpcodes) {
            const std::string_view mn = op.mnemonic;
            if (op.code == 0x00) {
                t[mn] = {Form::NoOperand, 0x00, -1};
            } else if (mn == "MOV") {
                t[mn] = {Form::Move, -1, -1};
            } else if (mn == "CMP") {
                t[mn] = {Form::Compare, -1, -1};
            } else if (op.op1 == Operand::Reg && op.op2 == Operand::None) {
                t[mn] = {Form::OneRegister, op.code, -1};
            } else if (op.op1 == Operand::Reg && op.op2 == Operand::Num) {
                t[mn] = {Form::Arithmetic, op.code, OpcodeOf(mn, Operand::Reg, Operand::Reg)};
            } else if (op.op1 == Operand::Disp) {
                t[mn] = {Form::JumpForm, op.code, -1};
            } else if (op.op1 == Operand::Port) {
                t[mn] = {Form::Port, op.code, -1};
            } else if (op.op1 == Operand::Addr) {
                t[mn] = {Form::Address, op.code, -1};
            } else if (op.op1 == Operand::None) {
                t[mn] = {Form::NoOperand, op.code, -1};
            }
        }
        t["ORG"] = {Form::Org, -1, -1};
        t["DB"] = {Form::Db, -1, -1};
        return t;
    }();
    return table;
}

// One statement being parsed: the mnemonic has been consumed, the cursor is on its first operand.
class StatementParser {
public:
    StatementParser(Taaa& m, tokNode* mnemonic) : m_(m), mnem_(mnemonic) {}

    void Parse(const Statement& s) {
        switch (s.form) {
        case Form::OneRegister: OneRegister(s.opcode); break;
        case Form::Arithmetic: Arithmetic(s.opcode, s.opcode2); break;
        case Form::Move: Move(); break;
        case Form::Compare: Compare(); break;
        case Form::JumpForm: Jump(s.opcode); break;
        case Form::Port:
        case Form::Address: OneNumber(s.opcode); break;
        case Form::NoOperand: Emit(s.opcode, {}, false); break;
        case Form::Org: Org(); break;
        case Form::Db: Db(); break;
        }
    }

private:
    void Fail(const std::string& prefix) { m_.ErrorStop(prefix + m_.CurrentText(), m_.CurrentToken()); }

    bool Register(tokNode*& out) {
        if (!m_.IsRegister()) return false;
        out = m_.PreviousToken();
        return true;
    }

    bool Number(tokNode*& out) {
        if (!m_.IsHexNumber()) return false;
        out = m_.PreviousToken();
        return true;
    }

    static void Bracket(tokNode* operand) { operand->text = "[" + operand->text + "]"; }

    // Opcode into the mnemonic's record, the bytes into RAM, the selection widened to the whole
    // statement, and its code line.
    void Emit(int opcode, std::initializer_list<tokNode*> operands, bool endsWithBracket) {
        m_.SetNodeValue(mnem_, opcode);
        m_.GenerateCode(mnem_);
        for (tokNode* op : operands) m_.GenerateCode(op);
        std::string field;
        std::vector<std::string> bytes{mnem_->hex};
        for (tokNode* op : operands) {
            if (!field.empty()) field += ',';
            field += op->text;
            bytes.push_back(op->hex);
        }
        if (operands.size() > 0) {
            const tokNode* last = *(operands.end() - 1);
            mnem_->srcLen = last->srcStart + last->srcLen - mnem_->srcStart + (endsWithBracket ? 1 : 0);
        }
        m_.ListCode(mnem_->text, field, m_.codeAddress - static_cast<int>(bytes.size()), bytes);
    }

    void OneRegister(int opcode) {
        tokNode* r = nullptr;
        if (!Register(r)) return Fail(kExpectReg);
        Emit(opcode, {r}, false);
    }

    void Arithmetic(int numberForm, int registerForm) {
        tokNode* d = nullptr;
        tokNode* s = nullptr;
        if (!Register(d)) return Fail(kExpectReg);
        if (!m_.Expect(",")) return;
        if (Number(s)) return Emit(numberForm, {d, s}, false);
        if (Register(s)) return Emit(registerForm, {d, s}, false);
        Fail(kExpectHexOrReg);
    }

    void Move() {
        tokNode* a = nullptr;
        tokNode* b = nullptr;
        if (Register(a)) {
            if (!m_.Expect(",")) return;
            if (Register(b)) {
                m_.ErrorStop("Command not available.  Use PUSH " + b->text + " POP " + a->text +
                                 " instead of MOV " + a->text + "," + b->text,
                             m_.PreviousToken());
                return;
            }
            if (Number(b)) return Emit(kMovRegNum, {a, b}, false);
            if (!m_.Match("[")) return Fail("Expected a hexadecimal number or '['  Got ");
            if (Number(b)) {
                if (!m_.Expect("]")) return;
                Bracket(b);
                return Emit(kMovRegAddr, {a, b}, true);
            }
            if (Register(b)) {
                if (!m_.Expect("]")) return;
                Bracket(b);
                return Emit(kMovRegRegAddr, {a, b}, true);
            }
            return Fail(kExpectHexOrReg);
        }
        if (!m_.Match("[")) return Fail("Expected AL, BL, CL, DL or '['  Got ");
        if (Number(a)) {
            if (!m_.Expect("]") || !m_.Expect(",")) return;
            if (!Register(b)) return Fail(kExpectReg);
            Bracket(a);
            return Emit(kMovAddrReg, {a, b}, false);
        }
        if (Register(a)) {
            if (!m_.Expect("]") || !m_.Expect(",")) return;
            if (!Register(b)) return Fail(kExpectRegNoStop);
            Bracket(a);
            return Emit(kMovRegAddrReg, {a, b}, false);
        }
        Fail(kExpectHexOrRegNoStop);
    }

    void Compare() {
        tokNode* a = nullptr;
        tokNode* b = nullptr;
        if (!Register(a)) return Fail(kExpectReg);
        if (!m_.Expect(",")) return;
        if (Register(b)) return Emit(kCmpRegReg, {a, b}, false);
        if (Number(b)) return Emit(kCmpRegNum, {a, b}, false);
        if (m_.Match("[")) {
            if (!Number(b)) return Fail(kExpectHex);
            if (!m_.Expect("]")) return;
            Bracket(b);
            return Emit(kCmpRegAddr, {a, b}, true);
        }
        Fail(kExpectReg);
    }

    void Jump(int opcode) {
        if (!Taaa::IsValidName(m_.CurrentText(), "")) {
            m_.ErrorStop(kBadLabel, m_.CurrentToken());
            return;
        }
        // The label operand's record becomes the displacement byte, filled in by the jump resolution.
        tokNode* op = m_.CurrentToken();
        op->isJump = true;
        op->address = static_cast<int16_t>(m_.codeAddress);
        op->value = 0;
        op->hex = "??";
        op->binary = "00000000";
        m_.SetNodeValue(mnem_, opcode);
        m_.GenerateCode(mnem_);
        m_.GenerateCode(op);
        mnem_->srcLen = op->srcStart + op->srcLen - mnem_->srcStart;
        op->listPos = m_.ListPosition();
        m_.ListCode(mnem_->text, op->text, m_.codeAddress - 2, {mnem_->hex, "??"});
        m_.Advance();
    }

    void OneNumber(int opcode) {
        tokNode* n = nullptr;
        if (!Number(n)) return Fail(kExpectHex);
        Emit(opcode, {n}, false);
    }

    void Org() {
        tokNode* n = nullptr;
        if (!Number(n)) return Fail(kExpectHex);
        m_.codeAddress = n->value & 0xFF;
        m_.ListPlain("", "ORG", n->text);
    }

    void Db() {
        tokNode* n = nullptr;
        if (Number(n)) {
            m_.GenerateCode(n);
            m_.ListCode("DB", n->text, m_.codeAddress - 1, {n->hex});
            return;
        }
        const std::string& text = m_.CurrentText();
        if (text.empty() || text[0] != '"') return Fail("Expected a hexadecimal number or \"text string\".  Got ");
        if (text.size() == 1 || text.back() != '"') {
            m_.ErrorStop("Missing closing quote.  " + text, m_.CurrentToken());
            return;
        }
        tokNode* str = m_.CurrentToken();
        str->srcLen += 1; // the closing quote belongs to the statement
        const std::string chars = text.substr(1, text.size() - 2);
        for (size_t i = 0; i < chars.size(); ++i) {
            tokNode* c = m_.NewTokNode();
            c->text = std::string(1, chars[i]);
            c->srcStart = str->srcStart;
            c->srcLen = str->srcLen;
            m_.SetNodeValue(c, static_cast<unsigned char>(chars[i]));
            m_.GenerateCode(c);
            m_.ListCode(i == 0 ? "DB" : "", c->text, m_.codeAddress - 1, {c->hex});
        }
        m_.Advance();
    }

    Taaa& m_;
    tokNode* mnem_;
};

} // namespace

void Taaa::GenerateCode(tokNode* node) {
    if (codeAddress > 255) {
        ErrorStop("Can not generate code beyond the end of RAM.", CurrentToken());
    } else if (ram[static_cast<size_t>(codeAddress)] != nullptr) {
        ErrorStop("Can not overwrite code already generated.", CurrentToken());
    } else {
        ram[static_cast<size_t>(codeAddress)] = node;
        ++codeAddress;
    }
}

bool Taaa::IsRegister() {
    static constexpr std::string_view kNames[4] = {"AL", "BL", "CL", "DL"};
    const std::string& t = CurrentText();
    for (int code = 0; code < 4; ++code) {
        if (t == kNames[code]) {
            SetNodeValue(CurrentToken(), code);
            Advance();
            return true;
        }
    }
    return false;
}

bool Taaa::IsHexNumber() {
    const std::string& t = CurrentText();
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (t.empty() || t.size() > 2) return false;
    int n = 0;
    for (char c : t) {
        const int d = digit(c);
        if (d < 0) return false;
        n = n * 16 + d;
    }
    SetNodeValue(CurrentToken(), n);
    Advance();
    return true;
}

bool Taaa::IsValidName(std::string_view text, std::string_view suffix) {
    if (suffix == ":" && !text.empty()) text.remove_suffix(1);
    if (text.empty()) return true;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(text[0])) return false;
    for (char c : text.substr(1))
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

bool Taaa::DefineLabel() {
    const std::string& t = CurrentText();
    if (t.empty() || t.back() != ':') return false;
    if (!IsValidName(t, ":")) {
        ErrorStop(kBadLabel, CurrentToken());
        return false;
    }
    // Only labels already defined in this parse are in the index, so the first definition wins.
    auto [it, inserted] = labelIndex_.try_emplace(t.substr(0, t.size() - 1), CurrentToken());
    if (!inserted) {
        ErrorStop("Duplicate destination labels are not allowed.", CurrentToken());
        return false;
    }
    tokNode* label = CurrentToken();
    label->address = static_cast<int16_t>(codeAddress);
    label->isLabel = true;
    Advance();
    return true;
}

void Taaa::ParseTokens() {
    ram.fill(nullptr);
    labelIndex_.clear();
    ListHeader();
    codeAddress = 0;
    noError = true;
    tokenCursor = 0;
    endSeen = false;
    const auto& statements = Statements();
    const int count = static_cast<int>(tokens.size());
    bool stoppedEarly = false;
    while (tokenCursor < count && !endSeen) {
        tokNode* current = CurrentToken();
        if (IsComment()) {
            ListComment(current->text);
            continue;
        }
        if (const auto it = statements.find(CurrentText()); it != statements.end()) {
            Advance();
            StatementParser(*this, current).Parse(it->second);
            continue;
        }
        if (Match("END")) {
            SetNodeValue(current, 0);
            GenerateCode(current);
            endSeen = true;
            ListCode("END", "", codeAddress - 1, {"00"});
            continue;
        }
        if (DefineLabel()) {
            ListPlain(current->text, "", "");
            continue;
        }
        if (noError) ErrorStop("Expected a comment, label or machine instruction.  Got " + CurrentText() + ".",
                               CurrentToken());
        stoppedEarly = true; // an error ends the parse here, without filling the empty cells
        break;
    }
    if (!stoppedEarly) {
        if (!endSeen) {
            ErrorStop("Expected  END  at the end of the source code.", CurrentToken());
        } else {
            if (noError) ListFooter();
            // Cells no statement reached: 00..BF hold 00 ("END"), the screen memory C0..FF blanks.
            for (int a = 0; a < 256; ++a) {
                if (ram[static_cast<size_t>(a)]) continue;
                tokNode* filler = NewTokNode();
                if (a >= 0xC0) {
                    SetNodeValue(filler, 0x20);
                    filler->text = " ";
                }
                ram[static_cast<size_t>(a)] = filler;
            }
        }
    }
    display_->listChanged();
}

} // namespace ferrule
