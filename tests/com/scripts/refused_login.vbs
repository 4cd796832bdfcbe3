' A server that refuses the login: connect fails with the login's text,
' and the connection is closed.
Option Explicit
Dim failures : failures = 0
Sub expect(actual, expected, what)
  If actual <> expected Then
    WScript.Echo "FAILED: " & what & ": got " & actual & ", expected " & expected
    failures = failures + 1
  End If
End Sub

Dim tm, client
Set tm = CreateObject("QVVm6.TitleManager")
Set client = tm.getClient
client.setPassword "wrong"
On Error Resume Next
client.connect
expect Err.Number, &H80004005, "connect fails"
expect Err.Description, "Incorrect password.", "login text"
Err.Clear
client.setZoneState "Z", 1
expect Err.Number, 0, "a command while closed is dropped"
On Error Goto 0
If failures = 0 Then WScript.Echo "refused_login.vbs ok"
