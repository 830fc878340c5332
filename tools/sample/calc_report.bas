REM The sample report module: starts the first desktop calculator found on PATH.
REM The runner calls LoadModule with the application folder and shows what it returns
REM unless that is "Ok".
Function LoadModule(appPath As String) As String
    On Error GoTo Failed
    Dim programs As Variant, folders As Variant
    Dim p As Integer, f As Integer, candidate As String
    programs = Array("gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc")
    folders = Split(Environ("PATH"), ":")
    For p = LBound(programs) To UBound(programs)
        For f = LBound(folders) To UBound(folders)
            If folders(f) <> "" Then
                candidate = folders(f) & "/" & programs(p)
                If FileExists(candidate) Then
                    Shell(candidate, 1)
                    LoadModule = "Запущен калькулятор: " & programs(p)
                    Exit Function
                End If
            End If
        Next f
    Next p
    LoadModule = "Калькулятор не найден (gnome-calculator, kcalc, galculator, mate-calc, xcalc)"
    Exit Function
Failed:
    LoadModule = "Ошибка " & Err & ": " & Error$ & " (строка " & Erl & ")"
End Function
