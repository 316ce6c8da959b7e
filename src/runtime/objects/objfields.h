// Class fields with their access rules: definitions, inheritance, object layers, validators,
// and every assignment to an object's field.
#pragma once
#include "values/objects.h"

// The method mark of a user function and the class it belongs to.
constexpr uint8_t UF_METHOD = 1;
void markMethod(FuncRec* f, Xclass* owner);
// The class of a function marked as a method, else null.
Xclass* methodClass(const FuncRec* f);
// True when the running function is a method of the class.
bool runningMethodOf(const Xclass* c);

CtVar* makeClassField(int field, int access, Xclass* c, Value* dflt, Value* domain);
// The definition heads the field's slot chain (a new slot when the class has none); the slot.
index_t addClassField(int field, Xclass* c, CtVar* def);
// Gives the class every field definition of the parent (shared ancestors once): the parent's
// chains, shared where the class has no such field yet, else copied in front of its own.
void inherit(Xclass* c, Xclass* parent, PcNode* node);

// A new object of the class value, every layer holding its definition's default.
Xobject* newObject(Value* cls);
// The head layer's value of a class field, or null when the class has no such field.
Value* findObjField(Xobject* o, int field);
ObjField* findForcedObjField(Xobject* o, int field, Xclass* declaring);

// Runs the object's validator; its truth.
int validate_class_member(Value* object, PcNode* node);

// Assignments from outside the class's methods; false when the validator undid the change.
bool resetObjFieldWithValidation(Value* object, int field, Value* value, PcNode* node);
// Assignments to the running method's object.
bool resetParFieldWithValidation(Value* object, int field, Value* value, PcNode* node);
// Several fields of one object set by one statement, (o.a, o.b) = (x, y), each by the rules of
// one assignment (from inside the class's methods when inMethod); the class's validator is asked
// once, after all of them. A rejection, or an error on the way, leaves every field as it was;
// false when the validator rejected the change.
bool resetObjFieldsTogether(Value* object, const int* fields, Value* const* values, uint32_t n, bool inMethod,
                            PcNode* node);
// 101 no such field for that class, 102 not public or out of domain, 115 done.
int resetForcedObjField(Xobject* o, int field, Xclass* declaring, Value* value, PcNode* node);
// Adds a dynamic field with its own domain; its position.
int initObjVLField(Xobject* o, int field, Value* value, Value* domain, PcNode* node);
// A member that is no class field: a dynamic field, else one answered by a conditional class
// given as the call's argument; DNE when none.
Value* findObjVlField(Value* object, PcNode* args, int field);
