' An animation built from VBScript through the registered DLL.
Option Explicit
Dim failures : failures = 0
Sub expect(actual, expected, what)
  If actual <> expected Then
    WScript.Echo "FAILED: " & what & ": got " & actual & ", expected " & expected
    failures = failures + 1
  End If
End Sub

Dim a, ch, ch2, path
Set a = CreateObject("QVVm6.Animation")
Set ch = a.createChannel
ch.destination = "Title/Text:position.x"
expect ch.destination, "Title/Text:position.x", "destination"
ch.after = "CYCLE"
expect ch.after, "CYCLE", "after"
ch.before = "no such mode"
expect ch.before, "CONSTANT", "unknown mode"
ch.addKeyframe 2.0, 10.0, "LINEAR", "SMOOTH"
ch.addKeyframeWithTangents 1, 0, "FIXED", "FIXED", 0, 0, 1, 1
' A variable, passed by reference, counts as its value.
path = "Other:scale.y"
ch.destination = path
expect ch.destination, "Other:scale.y", "destination from a variable"
Set ch2 = CreateObject("QVVm6.Animation.1").createChannel
expect TypeName(ch2), "IQVAnimationChannel", "channel of the versioned ProgID"

If failures = 0 Then WScript.Echo "animation.vbs ok"
WScript.Quit failures
