' PForm: Printing... The merging method, where the print stands and what it does now.
Begin Form PForm
   Caption     = "Printing..."
   BorderStyle = 3
   ControlBox  = False
   Width       = 4500
   Height      = 2550
   Begin Text3D MethodL
      Left        = 150
      Top         = 150
      Width       = 4050
      Height      = 255
      BackColor   = &H00C0C0C0&
      FontBold    = True
      Caption     = ""
   End
   Begin Label LabelLabel
      Caption     = "Label:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 540
      Width       = 900
      Height      = 225
   End
   Begin Text3D LabelC
      Left        = 1080
      Top         = 540
      Width       = 3120
      Height      = 225
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = ""
   End
   Begin Label PageLabel
      Caption     = "Page:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 810
      Width       = 900
      Height      = 225
   End
   Begin Text3D PageC
      Left        = 1080
      Top         = 810
      Width       = 3120
      Height      = 225
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = ""
   End
   Begin Label RecordLabel
      Caption     = "Record:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 1080
      Width       = 900
      Height      = 225
   End
   Begin Text3D RecordC
      Left        = 1080
      Top         = 1080
      Width       = 3120
      Height      = 225
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = ""
   End
   Begin Text3D Status
      Left        = 150
      Top         = 1395
      Width       = 4050
      Height      = 255
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = ""
   End
   Begin CommandButton CancelB
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 1687
      Top         = 1755
      Width       = 1125
      Height      = 345
   End
End
